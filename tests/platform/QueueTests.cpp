/*
 * Checks the order, timing and shutdown rules of the queues that carry work between threads, from
 * the ring buffer through TaskQueue to RunLoop and MainQueue, and that a Signal may vanish while
 * it notifies. Timers follow the test clock, so due times are exact. Held work is the special
 * case: it waits without waking the queue, yet keeps its place and is never lost.
 */
#include "harness/Harness.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/TaskQueue.h"

#include <QEventLoop>

#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>

namespace kestrelon::test {
namespace {

TEST(MainQueue, RunsPostedTasksInOrderAndTimersByDeadline) {
    QString order;
    const auto late = MainQueue::after(2s, [&] { order += "L"; });
    const auto early = MainQueue::after(1s, [&] { order += "E"; });
    auto cancelled = MainQueue::after(1s, [&] { order += "X"; });
    // Too far off for any clock; it must not overflow into a time that has already passed.
    const auto huge = MainQueue::after(Seconds(1e300), [&] { order += "X"; });
    MainQueue::post([&] { order += "1"; });
    MainQueue::post([&] { order += "2"; });
    // A delay that is not a number counts as none, so "N" runs right after the posted "1" and "2".
    const auto invalid = MainQueue::after(Seconds(std::nan("")), [&] { order += "N"; });
    cancelled.cancel();
    EXPECT_EQ(order, "");

    advanceClock(1999ms);
    EXPECT_EQ(order, "12NE");
    advanceClock(1ms);
    EXPECT_EQ(order, "12NEL");
}

TEST(MainQueue, ARepeatingTimerCanCancelItself) {
    int ticks = 0;
    Subscription timer;
    // The variable exists before the timer does, so that the callback can reach its own handle. Of
    // the ten ticks that fit into 10 s, three come.
    timer = MainQueue::every(1s, [&] {
        if (++ticks == 3)
            timer.cancel();
    });
    advanceClock(10s);
    EXPECT_EQ(ticks, 3);
}

TEST(MainQueue, KeepsRunningAfterAnExceptionAndInsideANestedEventLoop) {
    QEventLoop dialog;
    bool isDone = false;
    MainQueue::post([] { throw std::runtime_error("from a host callback"); });
    // exec() does not return until the task posted after it has run, so the queue has to go on
    // inside the nested loop.
    MainQueue::post([&] { isDone = dialog.exec() == 0; });
    MainQueue::post([&] { dialog.quit(); });
    EXPECT_TRUE(waitUntil([&] { return isDone; }));
}

TEST(RunLoop, RunsWorkOnItsThreadUntilItIsStopped) {
    RunLoop loop("test");
    std::atomic<int> count = 0;
    const auto timer = loop.after(5s, [&] { count += loop.isCurrent(); });
    // The inner call comes from the loop's own thread and has to run in place; waiting for its
    // turn would never end.
    EXPECT_TRUE(loop.runAndWait([&] { loop.runAndWait([&] { count += loop.isCurrent(); }); }));
    EXPECT_EQ(count, 1);
    advanceClock(5s);
    EXPECT_EQ(count, 2);

    // Posted before stop(), so it still runs and makes 3. The call after stop() is refused and
    // adds nothing.
    loop.post([&] { ++count; });
    loop.stop();
    EXPECT_FALSE(loop.runAndWait([&] { ++count; }));
    EXPECT_EQ(count, 3);
}

// Driven from here, so that nothing but the queue's own rules decides when held work runs.
TEST(TaskQueue, HeldWorkWaitsForAWakeButNeverFallsBehindLaterWorkOrIsDropped) {
    const auto queue = std::make_shared<TaskQueue>();
    int wakes = 0;
    queue->setWake([&] { ++wakes; });
    QString order;
    const auto step = [&](const QString& name) { return [&, name] { order += name; }; };
    const auto runAll = [&] {
        while (queue->runNext()) {
        }
    };
    // Counts from here, whatever setWake() itself may have caused.
    wakes = 0;

    // True for the first piece of held work, false when some is waiting already and also, as
    // below, when the queue is closed.
    EXPECT_TRUE(queue->hold(step("a")));
    EXPECT_FALSE(queue->hold(step("b")));
    EXPECT_EQ(wakes, 0);
    EXPECT_FALSE(TaskQueue::areAllIdle());
    queue->post(step("c"));
    EXPECT_EQ(wakes, 1);
    runAll();
    EXPECT_EQ(order, "abc");

    EXPECT_TRUE(queue->hold(step("d")));
    // The second release finds nothing newly held, so the count goes from 1 to 2 and not to 3.
    queue->release();
    queue->release();
    EXPECT_EQ(wakes, 2);
    runAll();
    EXPECT_EQ(order, "abcd");

    // A queue that runs for any other reason takes the held work along.
    EXPECT_TRUE(queue->hold(step("e")));
    runAll();
    EXPECT_EQ(order, "abcde");

    EXPECT_TRUE(queue->hold(step("f")));
    queue->close();
    EXPECT_FALSE(queue->hold(step("g")));
    runAll();
    EXPECT_EQ(order, "abcdef");
    EXPECT_TRUE(TaskQueue::areAllIdle());
}

// Taken from the front while more come at the back, it wraps around and grows many times over, and an empty one
// starts over.
TEST(RingQueue, KeepsTheOrderAsItWrapsAroundAndGrows) {
    RingQueue<int> queue;
    RingQueue<int> other;
    std::vector<int> taken;
    int next = 0;
    for (int round = 0; round < 200; ++round) {
        // A round adds 3 to 9 and takes at most 4, so the queue grows as its front moves on: 1194
        // go in and 400 come out.
        for (int added = 0; added < round % 7 + 3; ++added)
            queue.push_back(next++);
        for (int removed = 0; removed < round % 5 && !queue.empty(); ++removed) {
            taken.push_back(queue.front());
            queue.pop_front();
        }
    }
    other.push_back(-1);
    queue.moveTo(other);
    EXPECT_TRUE(queue.empty());
    // The 794 that are left are moved in behind the -1, which makes 795.
    EXPECT_EQ(other.size(), std::size_t(next) - taken.size() + 1);
    for (other.pop_front(); !other.empty(); other.pop_front())
        taken.push_back(other.front());
    std::vector<int> all(next);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(taken, all);
    queue.push_back(7);
    EXPECT_EQ(queue.front(), 7);
}

TEST(RunLoop, RunsHeldWorkOnceReleasedOrStopped) {
    RunLoop loop("test");
    std::mutex mutex;
    QString order;
    // The steps run on the loop's thread while the test reads the text, hence the lock on both
    // sides.
    const auto step = [&](const QString& name) {
        return [&, name] {
            const std::lock_guard lock(mutex);
            order += name;
        };
    };
    const auto done = [&] {
        const std::lock_guard lock(mutex);
        return order;
    };

    loop.hold(step("a"));
    loop.hold(step("b"));
    EXPECT_TRUE(loop.runAndWait(step("c")));
    EXPECT_EQ(done(), "abc");

    loop.hold(step("d"));
    loop.release();
    EXPECT_TRUE(waitUntil([&] { return done() == "abcd"; }));

    loop.hold(step("e"));
    loop.stop();
    // Read without waiting, since stop() returns only after the held work has run.
    EXPECT_EQ(done(), "abcde");
    EXPECT_FALSE(loop.hold(step("f")));
    EXPECT_TRUE(TaskQueue::areAllIdle());
}

TEST(RunLoop, CanBeDestroyedByItsOwnTask) {
    auto* loop = new RunLoop("test");
    std::atomic<bool> isDone = false;
    // Waits until the timer is set, so that the clock cannot be advanced before it. The task then
    // deletes the loop from the loop's own thread, which cannot wait for itself to end.
    loop->runAndWait([&] {
        loop->after(1s,
                    [&] {
                        delete loop;
                        isDone = true;
                    })
            .detach();
    });
    advanceClock(1s);
    EXPECT_TRUE(isDone);
}

TEST(Signal, AnObserverMayDestroyTheSignal) {
    auto signal = std::make_unique<Signal<int>>();
    int sum = 0;
    const auto first = signal->connect([&](int value) {
        signal.reset();
        // Runs after the signal is gone, so the callback and what it captured must outlive it. The
        // second observer is no longer called, or the sum would be 14.
        sum += value;
    });
    const auto second = signal->connect([&](int value) { sum += value; });
    signal->notify(7);
    EXPECT_EQ(sum, 7);
}

} // namespace
} // namespace kestrelon::test
