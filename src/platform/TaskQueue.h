#pragma once

#include "platform/Clock.h"
#include "platform/Subscription.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrelon {

using Task = std::function<void()>;

// A queue in one block, which grows as needed and is let go of only once empty and large. A deque gives back a block
// every few elements, on the thread that takes them, which is seldom the one that put them there: the allocator of the
// thread that posts would then carve new blocks from the memory that its own work was about to reuse.
template <typename T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    T& front() { return slots_[first_]; }

    void push_back(T value) {
        if (count_ == slots_.size())
            grow();
        slots_[(first_ + count_) % slots_.size()] = std::move(value);
        ++count_;
    }

    void pop_front() {
        slots_[first_] = T();
        first_ = (first_ + 1) % slots_.size();
        if (--count_ == 0 && slots_.size() > largestKept)
            slots_ = {};
    }

    // Moves all to the end of `other`, in order.
    void moveTo(RingQueue& other) {
        for (; !empty(); pop_front())
            other.push_back(std::move(front()));
    }

private:
    static constexpr std::size_t largestKept = 1024;

    void grow() {
        std::vector<T> larger(std::max<std::size_t>(16, 2 * slots_.size()));
        for (std::size_t index = 0; index < count_; ++index)
            larger[index] = std::move(slots_[(first_ + index) % slots_.size()]);
        slots_ = std::move(larger);
        first_ = 0;
    }

    std::vector<T> slots_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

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

    RingQueue<std::pair<TimePoint, Task>> posted_;
    // Posted after all of `posted_`.
    RingQueue<std::pair<TimePoint, Task>> held_;
    Timers timers_;
    Task wake_ = [] {};
    int runningCount_ = 0;
    bool isClosed_ = false;
};

} // namespace kestrelon
