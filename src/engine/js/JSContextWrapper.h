#pragma once

#include "engine/js/JSValue.h"

#include <quickjs.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <unordered_set>

// The meeting place with QuickJS's C interface, for this folder's own sources. `::JSValue`, `::JSContext` and
// `::JSRuntime` are QuickJS's types; the same names without the colons are ours.
namespace kestrelon {

class JSContext;
class JSContextWrapper;

// One reference to a value. Its context lets go of it at the latest when the context itself is freed.
struct JSValueHandle {
    JSValueHandle(JSContextWrapper& owner, ::JSValue owned);
    ~JSValueHandle();
    Q_DISABLE_COPY_MOVE(JSValueHandle)

    void release();

    JSContextWrapper* context;
    ::JSValue cValue;
};

struct WorkerRuntime;

// What one engine's runtimes have allocated, its own and those of its workers, and how much they may. One for each
// runtime, sharing the count.
struct JSHeapCount {
    std::shared_ptr<std::atomic<std::size_t>> bytes = std::make_shared<std::atomic<std::size_t>>(0);
    std::size_t limit = 0;
    // Whether the piece under way has asked for more than the limit allows.
    bool wasRefused = false;
    // While a worker's runtime is being made: QuickJS's library ends the process when that fails.
    bool mayExceed = false;
    // The worker whose runtime this counts, which goes with the runtime's last block.
    WorkerRuntime* worker = nullptr;
};

// When an engine that is stopping ends whatever it still runs, by the real clock: none at first. Any thread may bring
// it forward; the engine's thread reads it.
class StopDeadline {
public:
    using RealClock = std::chrono::steady_clock;

    void bringForward(RealClock::time_point deadline);
    RealClock::time_point get() const { return RealClock::time_point(RealClock::duration(at_.load())); }
    bool hasPassed() const { return RealClock::now() >= get(); }

private:
    std::atomic<RealClock::rep> at_ = std::numeric_limits<RealClock::rep>::max();
};

// Owns a QuickJS runtime and its one context.
class JSContextWrapper {
public:
    // One piece of the engine's work: an evaluation, a call from native code, a promise job or a timer's callback. A
    // script that runs for longer than the time limit of the build settings is ended by an error that it cannot catch,
    // and so is everything else that runs until the piece is over. A piece begun inside another shares its time, so
    // that a host's call gets the limit once, whatever it evaluates and calls meanwhile.
    class Piece {
    public:
        explicit Piece(JSContextWrapper& owner);
        ~Piece();
        Q_DISABLE_COPY_MOVE(Piece)

    private:
        JSContextWrapper& owner_;
    };

    // Null when memory is exhausted. The stack limit is measured on the calling thread. Once `stop` has passed, every
    // script is ended at once.
    static std::unique_ptr<JSContextWrapper> make(std::shared_ptr<const StopDeadline> stop = {});
    ~JSContextWrapper();
    Q_DISABLE_COPY_MOVE(JSContextWrapper)

    ::JSContext* context() const { return context_; }
    ::JSRuntime* runtime() const { return JS_GetRuntime(context_); }

    // When a piece that began now would have to end.
    std::chrono::steady_clock::time_point deadlineFromNow() const;
    // The engine is stopping, and runs nothing more.
    bool isStopped() const { return stop_->hasPassed(); }
    bool isPast(std::chrono::steady_clock::time_point deadline) const;
    // Lets the piece under way run for `extra` longer. Outside a piece it changes nothing.
    void allowLonger(std::chrono::steady_clock::duration extra);

    // For a fresh result, and for a value that the engine only lends.
    JSValue adopt(::JSValue value);
    JSValue retain(::JSValue value);

    // Whether the piece under way met the memory limit, and is being ended for it: its errors need no line each.
    bool wasEndedForMemory() const;

    // The pending exception as text, an Error's with its stack. Afterwards none is pending.
    std::optional<QString> takeException();
    void discardException();

private:
    friend JSValueHandle;

    using RealClock = std::chrono::steady_clock;

    JSContextWrapper(::JSContext* context, std::unique_ptr<JSHeapCount> heap, std::shared_ptr<const StopDeadline> stop);
    static int interruptIfOverdue(::JSContext* context, void* opaque);
    void noteMemoryLimit();

    ::JSContext* const context_;
    // Freed after the runtime, which counts what it frees.
    const std::unique_ptr<JSHeapCount> heap_;
    std::unordered_set<JSValueHandle*> handles_;

    // Real time, not the SDK's clock: a test's frozen clock must not let a script run for ever.
    const RealClock::duration timeLimit_;
    const std::shared_ptr<const StopDeadline> stop_;
    RealClock::time_point deadline_;
    int pieceDepth_ = 0;
    bool isEnding_ = false;
    // From the first script ended for memory until the heap has half emptied.
    bool isAtMemoryLimit_ = false;
};

// Lent for as long as the wrapper lives.
::JSValue cValueOf(const JSValue& value);

// A thrown value as it is logged.
QString exceptionText(const JSValue& exception);

} // namespace kestrelon
