#include "sdk/KestrelonEngagementImpl.h"

#include "platform/MainQueue.h"

#include <QScopeGuard>

// Enable, disable and shutdown reach the engine by way of the queue, and all other calls directly. While something is
// on the queue those others fall in behind it, or `enable(); show(key);` would meet an engine that is still disabled.
namespace kestrelon {

// The backlog limit is enough to keep the engine busy for a while, and little memory even for large events. A host
// that calls faster than the engine can follow is held up, instead of the backlog growing without end.

class KestrelonEngagementImpl::BacklogSlot {
public:
    explicit BacklogSlot(KestrelonEngagementImpl& facade) : facade_(facade) {}
    ~BacklogSlot() {
        {
            const std::lock_guard lock(facade_.backlogMutex_);
            --facade_.backlog_;
        }
        facade_.hasBacklogRoom_.notify_one();
    }
    Q_DISABLE_COPY_MOVE(BacklogSlot)

private:
    KestrelonEngagementImpl& facade_;
};

void KestrelonEngagementImpl::enqueue(Task task, std::shared_ptr<BacklogSlot> slot) {
    if (!slot)
        slot = takeBacklogSlot();
    ++enqueuedCount_;
    queue_.post([this, task = std::move(task), slot = std::move(slot)] {
        const auto done = qScopeGuard([this] { --enqueuedCount_; });
        task();
    });
}

// The engine's own thread cannot wait for the queue, which may be waiting for it.
void KestrelonEngagementImpl::awaitTurn() {
    if (enqueuedCount_ > 0 && !isOnOwnThread())
        queue_.runAndWait([] {});
}

// The engine and the queue cannot wait for room that only they can make, and neither can the teardown.
std::shared_ptr<KestrelonEngagementImpl::BacklogSlot> KestrelonEngagementImpl::takeBacklogSlot() {
    std::unique_lock lock(backlogMutex_);
    if (!isOnOwnThread() && !isTearingDown())
        hasBacklogRoom_.wait(lock, [this] { return backlog_ < backlogLimit; });
    ++backlog_;
    lock.unlock();
    return std::make_shared<BacklogSlot>(*this);
}

bool KestrelonEngagementImpl::isTearingDown() const {
    return isReleased_ && MainQueue::isCurrent();
}

void KestrelonEngagementImpl::evaluate(const std::optional<QString>& snippet) {
    if (isTearingDown())
        return post(snippet);
    if (!snippet)
        return;
    awaitTurn();
    contextManager_.evaluate(*snippet);
}

std::optional<QString> KestrelonEngagementImpl::evaluateToJson(const QString& expression) {
    if (isTearingDown())
        return std::nullopt;
    awaitTurn();
    return contextManager_.evaluateToString("JSON.stringify(" + expression + ')');
}

void KestrelonEngagementImpl::post(const std::optional<QString>& snippet, PostCompletion completion) {
    if (!snippet)
        return;
    // Held until the engine has run the snippet, or dropped it.
    auto slot = takeBacklogSlot();
    auto finish = [completion = std::move(completion), slot](const auto&, const std::optional<QString>& error) {
        if (completion)
            completion(error);
    };
    auto handOver = [this, script = *snippet, finish = std::move(finish)] {
        contextManager_.evaluateAsync(script, finish);
    };
    if (enqueuedCount_ > 0)
        enqueue(std::move(handOver), std::move(slot));
    else
        handOver();
}

} // namespace kestrelon
