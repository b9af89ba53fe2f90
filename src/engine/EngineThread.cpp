#include "engine/EngineThread.h"

#include "engine/js/JSContext.h"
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

EngineThread::EngineThread() : loop_("ContextManager.JSThread", stackSize) {
    loop_.post([this] {
        growHeap();
        unstarted_ = JSContext::make(loop_);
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
    loop_.post([self = shared_from_this()] {
        self->unstarted_.reset();
        self->js_.reset();
        self->bridges_.clear();
    });
    loop_.stop();
}

void EngineThread::performSync(const Block& block) {
    // The block may destroy the host, and with it the caller's reference.
    const auto self = shared_from_this();
    loop_.runAndWait([&] { run(block); });
}

void EngineThread::performAsync(Block block) {
    loop_.post([self = shared_from_this(), block = std::move(block)] { self->run(block); });
}

void EngineThread::performGathered(Block block) {
    if (!MainQueue::isCurrent())
        return performAsync(std::move(block));
    // By the real clock, since it only bounds how late the engine may hear of it.
    if (loop_.hold([self = shared_from_this(), block = std::move(block)] { self->run(block); }))
        QTimer::singleShot(gatheringTime, QCoreApplication::instance(), [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock())
                self->loop_.release();
        });
}

// A block is one piece of the engine's work, so that a host's call that evaluates and calls several times still waits
// no longer than one time limit.
void EngineThread::run(const Block& block) {
    if (js_)
        js_->runPiece([&] { block(*js_); });
}

} // namespace kestrelon
