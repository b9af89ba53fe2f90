#include "platform/TaskQueue.h"

#include "platform/SystemLog.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace kestrelon {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<TaskQueue*> queues;
    std::atomic<quint64> startedTasks = 0;
};

Registry& registry() {
    static auto& instance = *new Registry;
    return instance;
}

} // namespace

TaskQueue::TaskQueue() {
    const std::lock_guard lock(registry().mutex);
    registry().queues.push_back(this);
}

TaskQueue::~TaskQueue() {
    const std::lock_guard lock(registry().mutex);
    std::erase(registry().queues, this);
}

void TaskQueue::post(Task task) {
    const std::lock_guard lock(mutex_);
    if (isClosed_ || !task)
        return;
    releaseHeld();
    posted_.push_back({Clock::now(), std::move(task)});
    wake_();
}

bool TaskQueue::hold(Task task) {
    const std::lock_guard lock(mutex_);
    if (isClosed_ || !task)
        return false;
    held_.push_back({Clock::now(), std::move(task)});
    return held_.size() == 1;
}

void TaskQueue::release() {
    const std::lock_guard lock(mutex_);
    if (!held_.empty()) {
        releaseHeld();
        wake_();
    }
}

void TaskQueue::releaseHeld() {
    held_.moveTo(posted_);
}

Subscription TaskQueue::after(Seconds delay, Task task) {
    return schedule(delay, std::nullopt, std::move(task));
}

Subscription TaskQueue::every(Seconds interval, Task task) {
    const Seconds bounded = interval > 1ms ? interval : Seconds(1ms);
    return schedule(bounded, bounded, std::move(task));
}

Subscription TaskQueue::schedule(Seconds delay, std::optional<Seconds> interval, Task task) {
    const auto timer = std::make_shared<Timer>(Timer{std::move(task), interval, Clock::deadline(delay)});
    const std::lock_guard lock(mutex_);
    if (isClosed_)
        return {};
    const auto position = timers_.emplace(timer->deadline, timer);
    if (position == timers_.begin())
        wake_();
    return Subscription([weakQueue = weak_from_this(), weakTimer = std::weak_ptr(timer)] {
        if (const auto queue = weakQueue.lock())
            if (const auto pending = weakTimer.lock())
                queue->cancel(pending);
    });
}

void TaskQueue::cancel(const std::shared_ptr<Timer>& timer) {
    const std::lock_guard lock(mutex_);
    const auto [first, last] = timers_.equal_range(timer->deadline);
    const auto position = std::find_if(first, last, [&](const auto& entry) { return entry.second == timer; });
    if (position == last)
        return;
    const bool wasNext = position == timers_.begin();
    timers_.erase(position);
    if (wasNext)
        wake_();
}

void TaskQueue::setWake(Task wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
    wake_();
}

std::optional<TimePoint> TaskQueue::nextDeadline() const {
    const std::lock_guard lock(mutex_);
    if (!posted_.empty())
        return TimePoint();
    return timers_.empty() ? std::nullopt : std::optional(timers_.begin()->first);
}

// Whichever became due first goes first, so neither posted tasks nor timers can starve the other kind.
Task TaskQueue::takeDueTask() {
    const bool timerIsDue = !timers_.empty() && timers_.begin()->first <= Clock::now();
    if (!posted_.empty() && (!timerIsDue || posted_.front().first <= timers_.begin()->first)) {
        Task task = std::move(posted_.front().second);
        posted_.pop_front();
        return task;
    }
    if (!timerIsDue)
        return {};
    auto timer = std::move(timers_.extract(timers_.begin()).mapped());
    if (timer->interval) {
        timer->deadline = Clock::deadline(*timer->interval);
        timers_.emplace(timer->deadline, timer);
    }
    return [timer = std::move(timer)] { timer->task(); };
}

bool TaskQueue::runNext(const Task& willRun, const Task& didRun) {
    std::unique_lock lock(mutex_);
    releaseHeld();
    Task task = takeDueTask();
    if (!task)
        return false;
    ++runningCount_;
    ++registry().startedTasks;
    lock.unlock();

    runLoggingExceptions(willRun);
    runLoggingExceptions(task);
    task = nullptr;
    runLoggingExceptions(didRun);

    lock.lock();
    --runningCount_;
    return true;
}

void TaskQueue::close() {
    Timers dropped; // What the timers hold is released after the lock.
    const std::lock_guard lock(mutex_);
    releaseHeld();
    isClosed_ = true;
    dropped.swap(timers_);
    wake_();
}

void TaskQueue::wakeAll() {
    const std::lock_guard registryLock(registry().mutex);
    for (TaskQueue* queue : registry().queues) {
        const std::lock_guard lock(queue->mutex_);
        queue->wake_();
    }
}

bool TaskQueue::areAllIdle() {
    const std::lock_guard registryLock(registry().mutex);
    const auto isIdle = [](const TaskQueue* queue) {
        const std::lock_guard lock(queue->mutex_);
        return queue->runningCount_ == 0 && queue->posted_.empty() && queue->held_.empty() &&
               (queue->timers_.empty() || queue->timers_.begin()->first > Clock::now());
    };
    // Work can hop to a queue that was already looked at, so look twice and make sure that nothing started meanwhile.
    const quint64 startedBefore = registry().startedTasks;
    return std::ranges::all_of(registry().queues, isIdle) && std::ranges::all_of(registry().queues, isIdle) &&
           startedBefore == registry().startedTasks;
}

std::optional<TimePoint> TaskQueue::earliestDeadline() {
    const std::lock_guard registryLock(registry().mutex);
    std::optional<TimePoint> earliest;
    for (const TaskQueue* queue : registry().queues)
        if (const auto deadline = queue->nextDeadline(); deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    return earliest;
}

} // namespace kestrelon
