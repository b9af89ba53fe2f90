/*
 * Runs a task queue on a thread of its own and lets other threads wait for its tasks. The queue
 * wakes the thread, which otherwise sleeps until the next deadline, and then runs what is due.
 * Stopping closes the queue, raises a flag and wakes the thread for its last round. The thread
 * shares ownership of the state, so it may outlive the RunLoop object. One such loop, made on
 * first use, serves as the background queue.
 */
#include "platform/RunLoop.h"

#include "platform/Quitting.h"
#include "platform/SystemLog.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <pthread.h>

namespace kestrelon {

struct RunLoop::State {
    static void* threadMain(void* argument);
    void run();
    void wake();
    void sleepUntil(std::optional<TimePoint> deadline);

    static inline thread_local const State* current = nullptr;

    QByteArray name;
    std::shared_ptr<TaskQueue> queue = std::make_shared<TaskQueue>();
    Task afterEachTask;
    std::atomic<bool> isStopping = false;
    std::atomic<bool> isJoinable = false;
    pthread_t thread{};

    std::mutex mutex;
    std::condition_variable woken;
    bool isWoken = false;
};

void* RunLoop::State::threadMain(void* argument) {
    const std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(argument));
    current = state->get();
    // Linux refuses a name longer than 15 bytes instead of cutting it. "Kestrelon.Work" has 14 and
    // stays whole.
    pthread_setname_np(pthread_self(), current->name.left(15).constData());
    (*state)->run();
    return nullptr;
}

void RunLoop::State::run() {
    const Task didRun = [this] {
        // Copied first, so that the callback may replace itself through setAfterEachTask() while
        // it runs.
        if (const Task task = afterEachTask)
            task();
    };
    for (bool isLastRound = false; !isLastRound;) {
        sleepUntil(queue->nextDeadline());
        // Read before the tasks are run. stop() closes the queue before it sets the flag, so a
        // round that sees the flag finds all that was accepted. Read after them, it could end the
        // loop with a task left that came in just before the close.
        isLastRound = isStopping;
        while (queue->runNext({}, didRun)) {
        }
    }
    afterEachTask = nullptr;
    queue->setWake([] {});
}

void RunLoop::State::wake() {
    {
        const std::lock_guard lock(mutex);
        // The flag outlasts the notification, so a wake that comes while tasks run makes the next
        // sleep return at once.
        isWoken = true;
    }
    woken.notify_one();
}

void RunLoop::State::sleepUntil(std::optional<TimePoint> deadline) {
    std::unique_lock lock(mutex);
    if (deadline && !Clock::isFrozen())
        woken.wait_until(lock, *deadline, [this] { return isWoken; });
    else
        woken.wait(lock, [this] { return isWoken; });
    isWoken = false;
}

RunLoop::RunLoop(const QByteArray& name, std::size_t stackSize) : state_(std::make_shared<State>()) {
    state_->name = name;
    // A plain pointer, because the state owns the queue that keeps this callback: a shared one
    // would be a cycle.
    state_->queue->setWake([state = state_.get()] { state->wake(); });

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize > 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    auto* argument = new std::shared_ptr(state_);
    state_->isJoinable = pthread_create(&state_->thread, &attributes, State::threadMain, argument) == 0;
    pthread_attr_destroy(&attributes);

    // No thread took over the argument, so it is deleted here. With the queue closed, runAndWait()
    // returns false instead of waiting forever.
    if (!state_->isJoinable) {
        delete argument;
        state_->queue->close();
        writeSystemLog(QtCriticalMsg, "Error: Could not start the thread " + name);
    }
}

RunLoop::~RunLoop() {
    stop();
    // Still joinable only if stop() ran on the loop's own thread, which cannot join itself.
    if (state_->isJoinable.exchange(false))
        pthread_detach(state_->thread);
}

bool RunLoop::isCurrent() const {
    return State::current == state_.get();
}

void RunLoop::post(Task task) {
    state_->queue->post(std::move(task));
}

bool RunLoop::hold(Task task) {
    return state_->queue->hold(std::move(task));
}

void RunLoop::release() {
    state_->queue->release();
}

bool RunLoop::runAndWait(const Task& task) {
    if (isCurrent()) {
        runLoggingExceptions(task);
        return true;
    }
    bool didRun = false;
    // A closed queue drops the task, which breaks the promise and so ends the wait as well.
    auto finished = std::make_shared<std::promise<void>>();
    const auto future = finished->get_future();
    // Capturing the caller's locals by reference works because the wait lasts until the task has
    // finished with them or was dropped.
    post([&task, &didRun, finished = std::move(finished)] {
        runLoggingExceptions(task);
        didRun = true;
        finished->set_value();
    });
    future.wait();
    return didRun;
}

namespace {

// What the caller of runAndWaitUntil() and its task share.
struct WaitedTask {
    std::mutex mutex;
    std::condition_variable changed;
    bool isOver = false;
    bool isCallerGone = false;
};

// Held by the posted task: once that is let go of, after it has run or unrun by a closed queue, the caller is too.
struct TaskEnd {
    explicit TaskEnd(std::shared_ptr<WaitedTask> waited) : waited(std::move(waited)) {}
    ~TaskEnd() {
        {
            const std::lock_guard lock(waited->mutex);
            waited->isOver = true;
        }
        waited->changed.notify_all();
    }
    Q_DISABLE_COPY_MOVE(TaskEnd)

    const std::shared_ptr<WaitedTask> waited;
};

} // namespace

bool RunLoop::runAndWaitUntil(Task task, std::chrono::steady_clock::time_point deadline, bool runsIfLate) {
    if (isCurrent()) {
        runLoggingExceptions(task);
        return true;
    }
    const auto waited = std::make_shared<WaitedTask>();
    // The task is held by value here, since it may still run after the caller has given up.
    post([task = std::move(task), end = std::make_shared<TaskEnd>(waited), runsIfLate] {
        WaitedTask& shared = *end->waited;
        {
            const std::lock_guard lock(shared.mutex);
            if (shared.isCallerGone && !runsIfLate)
                return;
        }
        runLoggingExceptions(task);
    });
    std::unique_lock lock(waited->mutex);
    // True means that the task is over, which includes one dropped by a closed queue.
    if (waited->changed.wait_until(lock, deadline, [&] { return waited->isOver; }))
        return true;
    // Set under the mutex that the task takes for its check: a task that has not got that far is
    // skipped unless runsIfLate, and one already past it runs on.
    waited->isCallerGone = true;
    return false;
}

Subscription RunLoop::after(Seconds delay, Task task) {
    return state_->queue->after(delay, std::move(task));
}

Subscription RunLoop::every(Seconds interval, Task task) {
    return state_->queue->every(interval, std::move(task));
}

void RunLoop::setAfterEachTask(Task task) {
    // The loop reads this without a lock, so it has to be set on the loop's thread or before the
    // first post.
    state_->afterEachTask = std::move(task);
}

void RunLoop::stop() {
    state_->queue->close();
    state_->isStopping = true;
    state_->wake();
    if (!isCurrent() && state_->isJoinable.exchange(false))
        pthread_join(state_->thread, nullptr);
}

RunLoop& backgroundQueue() {
    static RunLoop& instance = []() -> RunLoop& {
        // Its work uses Qt, so none may be under way while the application goes down.
        onQuit([] { backgroundQueue().runAndWait([] {}); });
        return *new RunLoop("Kestrelon.Work");
    }();
    return instance;
}

} // namespace kestrelon
