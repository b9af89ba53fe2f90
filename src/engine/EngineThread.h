#pragma once

#include "platform/RunLoop.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

namespace kestrelon {

class JSContext;
class NativeBridge;
class StopDeadline;

// The engine's thread and all that lives on it. It is shared with the work in flight, so that the host can go at any
// moment, even under a running script, and replies from other threads can ask whether anyone is left to hear them.
class EngineThread : public std::enable_shared_from_this<EngineThread> {
public:
    using Block = std::function<void(JSContext&)>;

    // The context is made meanwhile, so that its owner has the time until start() for other work.
    EngineThread();
    ~EngineThread();

    bool isCurrent() const { return loop_.isCurrent(); }

    // Waits until `setUp` has run on the context.
    void start(const Block& setUp);
    // Frees the context on its own thread, after the work that is already posted.
    void stop();
    // From the deadline on, by the real clock, the engine ends the script that runs and drops every block, timer and
    // promise job, so that stop() is not held up for longer. Any thread; an earlier deadline stays.
    void stopBy(std::chrono::steady_clock::time_point deadline);
    bool isStopped() const;

    // A block is dropped when there is no context.
    void performSync(const Block& block);
    // As performSync(), but the wait ends at the deadline, by the real clock, however far the block has got: it owns
    // what it uses. One that has not begun by then is dropped, unless `runsIfLate`. False when the deadline came first.
    bool performSyncUntil(Block block, std::chrono::steady_clock::time_point deadline, bool runsIfLate);
    void performAsync(Block block);
    // For what comes in bursts, such as the host's clicks: the block waits up to `gatheringTime` to go with the others
    // of its burst, instead of waking the thread for each, but never behind work posted after it. Off the main thread
    // it is posted at once.
    void performGathered(Block block);
    static constexpr std::chrono::milliseconds gatheringTime{16};

    // Engine thread only. The bridge lives as long as the context that calls it.
    template <typename Bridge, typename... Arguments>
    std::shared_ptr<Bridge> addBridge(Arguments&&... arguments) {
        auto bridge = std::make_shared<Bridge>(*js_, std::forward<Arguments>(arguments)...);
        bridges_.push_back(bridge);
        return bridge;
    }

private:
    void run(const Block& block);
    void runGathered();
    // What is posted after the blocks gathered so far goes after them.
    void closeGathering();

    // The gathered blocks, in order, are made and let go of on the main thread, which keeps what its allocator reuses
    // for the host: a block that the engine's thread freed would leave the host's next painting to carve new memory.
    // The engine's thread runs them, a burst at a time, through pointers into `gathered_`.
    std::mutex gatheredMutex_;
    std::deque<Block> gathered_;
    // Numbers of blocks since the start: the first in `gathered_`, the next to run, and where each closed burst ends.
    std::size_t firstGathered_ = 0;
    std::size_t nextToRun_ = 0;
    std::deque<std::size_t> burstEnds_;
    bool isBurstOpen_ = false;

    const std::shared_ptr<StopDeadline> stopDeadline_;
    std::vector<std::shared_ptr<NativeBridge>> bridges_;
    std::unique_ptr<JSContext> unstarted_;
    std::unique_ptr<JSContext> js_;
    RunLoop loop_;
};

} // namespace kestrelon
