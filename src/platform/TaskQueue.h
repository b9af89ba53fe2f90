#pragma once

#include "platform/Clock.h"
#include "platform/Subscription.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace kestrelon {

using Task = std::function<void()>;

// Work for one thread, handed over from any thread. Posted tasks run in posting order, timers in the order of their
// deadlines. An exception that leaves a task is logged and goes no further.
class TaskQueue : public std::enable_shared_from_this<TaskQueue> {
public:
    TaskQueue();
    ~TaskQueue();

    // Never waits and never runs the task inline. A closed queue drops it.
    void post(Task task);
    // A task that may wait, to save the thread a wake, until release(), until the thread is awake for other work or
    // until the next post, which it still goes before. True for the first of those that are waiting.
    bool hold(Task task);
    void release();
    Subscription after(Seconds delay, Task task);
    Subscription every(Seconds interval, Task task);

    // The rest is for whoever runs the queue.

    // `wake` is called, on any thread and under the queue's lock, when the next deadline may have come closer.
    void setWake(Task wake);
    // When the next task is due; the distant past for posted ones.
    std::optional<TimePoint> nextDeadline() const;
    // Runs one task that is due, if there is one. `willRun` is called between taking the task and running it.
    bool runNext(const Task& willRun = {}, const Task& didRun = {});
    // Drops the timers and takes no more work. Tasks already posted can still be run.
    void close();

    // For the test clock, over all queues of the process.
    static void wakeAll();
    static bool areAllIdle();
    static std::optional<TimePoint> earliestDeadline();

private:
    struct Timer {
        Task task;
        std::optional<Seconds> interval;
        TimePoint deadline;
    };
    using Timers = std::multimap<TimePoint, std::shared_ptr<Timer>>;

    Subscription schedule(Seconds delay, std::optional<Seconds> interval, Task task);
    void cancel(const std::shared_ptr<Timer>& timer);
    Task takeDueTask();

    mutable std::mutex mutex_;
    void releaseHeld();

    std::deque<std::pair<TimePoint, Task>> posted_;
    // Posted after all of `posted_`.
    std::deque<std::pair<TimePoint, Task>> held_;
    Timers timers_;
    Task wake_ = [] {};
    int runningCount_ = 0;
    bool isClosed_ = false;
};

} // namespace kestrelon
