#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"
#include "platform/BuildSettings.h"
#include "platform/MainQueue.h"

#include <QScopeGuard>

// Enable, disable and shutdown reach the engine by way of the queue, and all other calls directly. While something is
// on the queue those others fall in behind it, or `enable(); show(key);` would meet an engine that is still disabled.
namespace kestrelon {

// A host's call waits for the engine no longer than one piece of the engine's work may take, and a little: whatever the
// engine has queued, each call comes back within its time limit and 50 ms, with an empty answer if need be.
KestrelonEngagementImpl::CallDeadline KestrelonEngagementImpl::callDeadline() {
    return std::chrono::steady_clock::now() + buildSettings().engineTimeLimit + 50ms;
}

// Said once for each call that came back at its deadline.
void KestrelonEngagementImpl::warnOfLateEngine(LateCall call) {
    const qint64 limit = buildSettings().engineTimeLimit.count();
    switch (call) {
    case LateCall::unanswered:
        return logger()->warn(
            QString("The engine did not answer within %1 ms, so the call returns without its answer").arg(limit));
    case LateCall::carriedOutLater:
        return logger()->warn(QString("The engine was busy for longer than %1 ms, so the call returns and the engine "
                                      "carries it out later")
                                  .arg(limit));
    case LateCall::bootGoesOn:
        return logger()->warn(
            QString("The engine was busy for longer than %1 ms, so the boot goes on after the call has returned")
                .arg(limit));
    }
}

// The backlog limit is enough to keep the engine busy for a while, and little memory even for large events. A host
// that calls faster than the engine can follow is held up, instead of the backlog growing without end.

// A call that is let go of before it has reached the engine, once the host has let go of the SDK, is one that the
// engine stopped before it could take.
class KestrelonEngagementImpl::BacklogSlot {
public:
    explicit BacklogSlot(KestrelonEngagementImpl& facade) : facade_(facade) {}
    ~BacklogSlot() {
        if (!isDelivered_ && facade_.isReleased_)
            ++facade_.undeliveredCount_;
        {
            const std::lock_guard lock(facade_.backlogMutex_);
            --facade_.backlog_;
        }
        facade_.hasBacklogRoom_.notify_one();
    }
    Q_DISABLE_COPY_MOVE(BacklogSlot)

    void markDelivered() { isDelivered_ = true; }

private:
    KestrelonEngagementImpl& facade_;
    std::atomic<bool> isDelivered_ = false;
};

// Once the engine is stopping, what is still on the queue is dropped instead of waiting for it.
void KestrelonEngagementImpl::enqueue(Task task, std::shared_ptr<BacklogSlot> slot) {
    if (!slot)
        slot = takeBacklogSlot();
    ++enqueuedCount_;
    queue_.post([this, task = std::move(task), slot = std::move(slot)] {
        const auto done = qScopeGuard([this] { --enqueuedCount_; });
        if (contextManager_.isStopped())
            return;
        slot->markDelivered();
        task();
    });
}

void KestrelonEngagementImpl::warnOfUndeliveredCalls() {
    if (const int count = undeliveredCount_.exchange(0); count > 0)
        logger()->warn(QString("The engine was still busy when it stopped, so %1 of the app never reached it")
                           .arg(count == 1 ? QString("1 call") : QString("%1 calls").arg(count)));
}

// The engine's own thread cannot wait for the queue, which may be waiting for it.
bool KestrelonEngagementImpl::awaitTurn(CallDeadline deadline) {
    if (enqueuedCount_ == 0 || isOnOwnThread())
        return true;
    return queue_.runAndWaitUntil([] {}, deadline);
}

// The engine and the queue cannot wait for room that only they can make, and neither can the teardown. A host is held
// up for as long as any call may hold it, and then its call goes over the limit: it has waited so long that the
// backlog grows by little more than a call a second.
std::shared_ptr<KestrelonEngagementImpl::BacklogSlot> KestrelonEngagementImpl::takeBacklogSlot(bool mayWait) {
    std::unique_lock lock(backlogMutex_);
    if (mayWait && !isOnOwnThread() && !isTearingDown())
        hasBacklogRoom_.wait_until(lock, callDeadline(), [this] { return backlog_ < backlogLimit; });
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
    if (snippet)
        perform([script = *snippet](JSContext& js) { js.evaluateScript(script); });
}

// A call that has waited long enough still reaches the engine, in its order among the host's calls, unless the engine
// stops first.
void KestrelonEngagementImpl::perform(ContextManager::Block block) {
    if (isOnOwnThread())
        return contextManager_.performSync(block);
    const CallDeadline deadline = callDeadline();
    auto slot = takeBacklogSlot(false);
    ContextManager::Block delivered = [slot, block = std::move(block)](JSContext& js) {
        slot->markDelivered();
        block(js);
    };
    if (!awaitTurn(deadline)) {
        enqueue([this, delivered = std::move(delivered)] { contextManager_.performSync(delivered); }, std::move(slot));
        return warnOfLateEngine(LateCall::carriedOutLater);
    }
    slot.reset();
    if (!contextManager_.performSyncUntil(std::move(delivered), deadline, true))
        warnOfLateEngine(LateCall::carriedOutLater);
}

std::optional<QString> KestrelonEngagementImpl::evaluateToJson(const QString& expression) {
    if (isTearingDown())
        return std::nullopt;
    const QString script = "JSON.stringify(" + expression + ')';
    if (isOnOwnThread())
        return contextManager_.evaluateToString(script);
    const CallDeadline deadline = callDeadline();
    // Written on the engine's thread, and read here only once that has written it in time.
    const auto answer = std::make_shared<std::optional<QString>>();
    const bool isAnswered =
        awaitTurn(deadline) &&
        contextManager_.performSyncUntil(
            [answer, script](JSContext& js) { *answer = js.evaluateScript(script).toString(); }, deadline, false);
    if (!isAnswered) {
        warnOfLateEngine(LateCall::unanswered);
        return std::nullopt;
    }
    return *answer;
}

void KestrelonEngagementImpl::post(const std::optional<QString>& snippet, PostCompletion completion) {
    if (!snippet)
        return;
    // Held until the engine has run the snippet, or dropped it.
    auto slot = takeBacklogSlot();
    auto finish = [completion = std::move(completion), slot](const auto&, const std::optional<QString>& error) {
        slot->markDelivered();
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
