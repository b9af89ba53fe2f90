#include "engine/EngineThread.h"

#include "engine/js/JSContext.h"
#include "engine/js/JSContextWrapper.h"
#include "platform/MainQueue.h"

#include <kestrelon/KestrelonLogger.h>

#include <QCoreApplication>
#include <QTimer>

namespace kestrelon {
namespace {

// Twice what scripts may use, which leaves room for the native frames above the deepest of them.
constexpr std::size_t stackSize = std::size_t{2} << 20;

// glibc grows a new thread's heap by one system call for each page, but keeps what it once had. Asking for the engine's
// share in a few large blocks spares some hundreds of those calls. Larger blocks would not come from the heap.
void growHeap() {
    constexpr qsizetype blockSize = 120'000;
    std::array<QByteArray, 10> blocks;
    for (QByteArray& block : blocks)
        block.reserve(blockSize);
}

} // namespace

EngineThread::EngineThread()
    : stopDeadline_(std::make_shared<StopDeadline>()), loop_("ContextManager.JSThread", stackSize) {
    loop_.post([this] {
        growHeap();
        unstarted_ = JSContext::make(loop_, stopDeadline_);
    });
}

EngineThread::~EngineThread() = default;

void EngineThread::start(const Block& setUp) {
    loop_.runAndWait([&] {
        js_ = std::move(unstarted_);
        if (js_)
            js_->runPiece([&] { setUp(*js_); });
        else
            logger()->error("Unable to create the JavaScript engine");
    });
}

void EngineThread::stop() {
    closeGathering();
    loop_.post([self = shared_from_this()] {
        self->unstarted_.reset();
        self->js_.reset();
        self->bridges_.clear();
    });
    loop_.stop();
}

void EngineThread::stopBy(std::chrono::steady_clock::time_point deadline) {
    stopDeadline_->bringForward(deadline);
}

bool EngineThread::isStopped() const {
    return stopDeadline_->hasPassed();
}

void EngineThread::performSync(const Block& block) {
    // The block may destroy the host, and with it the caller's reference.
    const auto self = shared_from_this();
    closeGathering();
    loop_.runAndWait([&] { run(block); });
}

bool EngineThread::performSyncUntil(Block block, std::chrono::steady_clock::time_point deadline, bool runsIfLate) {
    closeGathering();
    return loop_.runAndWaitUntil([self = shared_from_this(), block = std::move(block)] { self->run(block); }, deadline,
                                 runsIfLate);
}

void EngineThread::performAsync(Block block) {
    closeGathering();
    loop_.post([self = shared_from_this(), block = std::move(block)] { self->run(block); });
}

void EngineThread::performGathered(Block block) {
    if (!MainQueue::isCurrent())
        return performAsync(std::move(block));
    bool isNewBurst = false;
    {
        const std::lock_guard lock(gatheredMutex_);
        for (; firstGathered_ < nextToRun_; ++firstGathered_)
            gathered_.pop_front();
        gathered_.push_back(std::move(block));
        isNewBurst = !std::exchange(isBurstOpen_, true);
    }
    // By the real clock, since it only bounds how late the engine may hear of it.
    if (isNewBurst && loop_.hold([self = shared_from_this()] { self->runGathered(); }))
        QTimer::singleShot(gatheringTime, QCoreApplication::instance(), [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock())
                self->loop_.release();
        });
}

void EngineThread::closeGathering() {
    const std::lock_guard lock(gatheredMutex_);
    if (std::exchange(isBurstOpen_, false))
        burstEnds_.push_back(firstGathered_ + gathered_.size());
}

// The oldest burst that has not run, which is this task's own: the tasks run in the order of their bursts.
void EngineThread::runGathered() {
    std::vector<const Block*> burst;
    std::size_t end = 0;
    {
        const std::lock_guard lock(gatheredMutex_);
        if (burstEnds_.empty()) {
            end = firstGathered_ + gathered_.size();
            isBurstOpen_ = false;
        } else {
            end = burstEnds_.front();
            burstEnds_.pop_front();
        }
        for (std::size_t number = nextToRun_; number < end; ++number)
            burst.push_back(&gathered_[number - firstGathered_]);
    }
    for (const Block* block : burst)
        run(*block);
    const std::lock_guard lock(gatheredMutex_);
    nextToRun_ = end;
}

// A block is one piece of the engine's work, so that a host's call that evaluates and calls several times still waits
// no longer than one time limit.
void EngineThread::run(const Block& block) {
    if (js_ && !stopDeadline_->hasPassed())
        js_->runPiece([&] { block(*js_); });
}

} // namespace kestrelon
