/*
 * Runs queued text animations one at a time. Items register, a start request posts runNext(), and
 * each completion advances the index and posts the next turn until the queue is empty and finish()
 * resets the state. Two tokens guard the callbacks: one lives as long as the coordinator, the
 * other as long as the current run, and a task whose token is gone does nothing.
 */
#include "views/blocks/TextAnimationCoordinator.h"

#include "platform/MainQueue.h"

#include <span>

namespace kestrelon {

void TextAnimationCoordinator::register_(AnimationItem item) {
    if (hasShown(item.identifier)) {
        item.showInFull();
        return;
    }
    const auto same = std::ranges::find(animationQueue_, item.identifier, &AnimationItem::identifier);
    if (same == animationQueue_.end()) {
        animationQueue_.push_back(std::move(item));
    } else {
        // Dropping the token makes the old item's completion void, so it can't complete the
        // replacement, which starts anew at the same index.
        if (same == animationQueue_.begin() + std::ptrdiff_t(currentIndex_))
            currentRun_.reset();
        std::exchange(*same, std::move(item)).showInFull();
    }
    startRequested_ |= hasRunOut_;
    resumeIfPending();
}

void TextAnimationCoordinator::registerAfter(Seconds delay, AnimationItem item) {
    ++expectedCount_;
    const auto arrive = [this, item = std::move(item)] {
        // Counted down before registering, so that a run which finds nothing left is free to
        // finish.
        --expectedCount_;
        register_(item);
        // A run may have been waiting for an item that turned out to need no typing.
        if (startRequested_ && !isAnimating())
            scheduleNext();
    };
    MainQueue::after(delay, whileAlive(lifetime_, arrive)).detach();
}

void TextAnimationCoordinator::start() {
    startRequested_ = true;
    resumeIfPending();
    const auto finishIfIdle = [this] {
        if (startRequested_ && !isAnimating())
            scheduleNext();
    };
    MainQueue::after(0.5s, whileAlive(lifetime_, finishIfIdle)).detach();
}

void TextAnimationCoordinator::scheduleNext() {
    startRequested_ = true;
    MainQueue::post(whileAlive(lifetime_, [this] { runNext(); }));
}

// The queue and flags are cleared before the callbacks run, so one that registers an item meets a
// fresh state. `expectedCount_` stays, as delayed registrations still arrive.
void TextAnimationCoordinator::reset() {
    const auto items = std::exchange(animationQueue_, {});
    const auto unfinished = std::span(items).subspan(std::exchange(currentIndex_, 0));
    currentRun_.reset();
    startRequested_ = hasRunOut_ = false;
    onAllAnimationsComplete = nullptr;
    for (const AnimationItem& item : unfinished) {
        shownIdentifiers_.insert(item.identifier);
        item.showInFull();
    }
    areAnimationsComplete.set(true);
}

// Holds the token weakly, so a waiting task doesn't prolong the life it checks.
Task TextAnimationCoordinator::whileAlive(const Token& token, Task task) {
    return [token = std::weak_ptr(token), task = std::move(task)] {
        if (!token.expired())
            task();
    };
}

void TextAnimationCoordinator::resumeIfPending() {
    if (startRequested_ && !isAnimating() && hasPendingItems())
        scheduleNext();
}

void TextAnimationCoordinator::runNext() {
    // Several turns may have been posted; the later ones end here while an item runs.
    if (isAnimating() || !startRequested_)
        return;
    if (!hasPendingItems()) {
        if (expectedCount_ == 0)
            finish();
        // The start request stays set, and the awaited registration resumes the run.
        return;
    }
    currentRun_ = std::make_shared<std::monostate>();
    const Task completion = whileAlive(currentRun_, [this] { completeCurrentItem(); });
    // Bound as a copy and guarded by the token: observers told of the change below may reset the
    // queue, and then the animation must not start.
    const Task run = whileAlive(currentRun_, std::bind_front(animationQueue_[currentIndex_].animation, completion));
    areAnimationsComplete.set(false);
    run();
}

void TextAnimationCoordinator::completeCurrentItem() {
    shownIdentifiers_.insert(animationQueue_[currentIndex_++].identifier);
    currentRun_.reset();
    scheduleNext();
}

void TextAnimationCoordinator::finish() {
    // Taken out first because reset() drops the handler. The flag is set after reset(), which
    // clears it, and only if the callbacks left the coordinator alive. No member is used after
    // that.
    const Task handler = std::move(onAllAnimationsComplete);
    const Task rememberRunOut = whileAlive(lifetime_, [this] { hasRunOut_ = true; });
    reset();
    rememberRunOut();
    if (handler)
        handler();
}

} // namespace kestrelon
