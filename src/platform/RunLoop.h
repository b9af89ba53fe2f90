#pragma once

#include "platform/TaskQueue.h"

#include <QByteArray>

namespace kestrelon {

// A thread of our own that runs tasks one after another and sleeps in between: a serial queue, or the engine's loop.
class RunLoop {
public:
    // The system shows the first 15 characters of the name. A stack size of 0 is the system's default.
    explicit RunLoop(const QByteArray& name, std::size_t stackSize = 0);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    bool isCurrent() const;

    // Never waits and never runs the task inline.
    void post(Task task);
    // See TaskQueue::hold().
    bool hold(Task task);
    void release();
    // Returns when the task has run; inline on the loop's own thread. False if the loop had stopped and it did not run.
    bool runAndWait(const Task& task);
    // As runAndWait(), but the wait ends at the deadline, by the real clock, however far the task has got. So the task
    // must own what it uses: it may run, or go on running, after its caller has gone. One that has not begun by then is
    // dropped, unless `runsIfLate`. False when the deadline came first; true also when a stopped loop dropped the task.
    bool runAndWaitUntil(Task task, std::chrono::steady_clock::time_point deadline, bool runsIfLate = false);
    Subscription after(Seconds delay, Task task);
    Subscription every(Seconds interval, Task task);

    // Loop thread only. Runs after each posted task and timer, once a caller of runAndWait() has been let go.
    void setAfterEachTask(Task task);

    // Drops the timers, runs what is already posted and joins the thread; later work is dropped. On the loop's own
    // thread it cannot wait, and the thread ends by itself.
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The process's queue for short work that belongs on neither the main thread nor the engine's.
RunLoop& backgroundQueue();

} // namespace kestrelon
