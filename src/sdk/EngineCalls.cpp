#include "sdk/KestrelonEngagementImpl.h"

#include <QScopeGuard>

// Enable, disable and shutdown reach the engine by way of the queue, and all other calls directly. While something is
// on the queue those others fall in behind it, or `enable(); show(key);` would meet an engine that is still disabled.
namespace kestrelon {

void KestrelonEngagementImpl::enqueue(Task task) {
    ++enqueuedCount_;
    queue_.post([this, task = std::move(task)] {
        const auto done = qScopeGuard([this] { --enqueuedCount_; });
        task();
    });
}

// The engine's own thread cannot wait for the queue, which may be waiting for it.
void KestrelonEngagementImpl::awaitTurn() {
    if (enqueuedCount_ > 0 && !isOnOwnThread())
        queue_.runAndWait([] {});
}

void KestrelonEngagementImpl::evaluate(const std::optional<QString>& snippet) {
    if (!snippet)
        return;
    awaitTurn();
    contextManager_.evaluate(*snippet);
}

std::optional<QString> KestrelonEngagementImpl::evaluateToJson(const QString& expression) {
    awaitTurn();
    return contextManager_.evaluateToString("JSON.stringify(" + expression + ')');
}

void KestrelonEngagementImpl::post(const std::optional<QString>& snippet, PostCompletion completion) {
    if (!snippet)
        return;
    auto handOver = [this, script = *snippet, completion = std::move(completion)] {
        contextManager_.evaluateAsync(script, [completion](const auto&, const std::optional<QString>& error) {
            if (completion)
                completion(error);
        });
    };
    if (enqueuedCount_ > 0)
        enqueue(std::move(handOver));
    else
        handOver();
}

} // namespace kestrelon
