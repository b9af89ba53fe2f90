#include "engine/js/JSContextWrapper.h"

#include "platform/BuildSettings.h"
#include "platform/ThreadHeritage.h"

#include <kestrelon/KestrelonLogger.h>

#include <quickjs-libc.h>

#include <malloc.h>
#include <mutex>

namespace kestrelon {

// A worker of the engine runs on a thread of its own, which QuickJS's library starts and loops. It counts against the
// engine's heap, and each turn of its loop, from the end of one wait to the next, may take the time limit.
struct WorkerRuntime {
    using RealClock = std::chrono::steady_clock;

    JSHeapCount heap;
    ::JSRuntime* runtime = nullptr;
    RealClock::duration timeLimit{};
    RealClock::time_point deadline;
    bool isEnding = false;
};

namespace {

constexpr std::size_t maximumStackSize = 1024000;

void releaseWorker(WorkerRuntime* worker);

// What a block takes of the process's memory: its usable size, and the C library's word in front of it.
std::size_t footprint(void* block) {
    return malloc_usable_size(block) + sizeof(std::size_t);
}

bool mayTake(JSHeapCount& heap, std::size_t more) {
    if (heap.mayExceed || *heap.bytes + more <= heap.limit)
        return true;
    heap.wasRefused = true;
    return false;
}

// The runtime's allocations, counted and held to the limit. A refusal is noted, so that the interrupt handler ends the
// script that met it: a script may catch the error that QuickJS throws for it and go on.
void* countedCalloc(void* opaque, std::size_t count, std::size_t size) {
    auto& heap = *static_cast<JSHeapCount*>(opaque);
    if (size != 0 && count > heap.limit / size) {
        heap.wasRefused = true;
        return nullptr;
    }
    void* block = mayTake(heap, count * size) ? std::calloc(count, size) : nullptr;
    if (block)
        *heap.bytes += footprint(block);
    return block;
}

void* countedMalloc(void* opaque, std::size_t size) {
    auto& heap = *static_cast<JSHeapCount*>(opaque);
    void* block = mayTake(heap, size) ? std::malloc(size) : nullptr;
    if (block)
        *heap.bytes += footprint(block);
    return block;
}

void countedFree(void* opaque, void* block) {
    if (!block)
        return;
    auto& heap = *static_cast<JSHeapCount*>(opaque);
    *heap.bytes -= footprint(block);
    std::free(block);
    if (heap.worker && static_cast<void*>(heap.worker->runtime) == block)
        releaseWorker(heap.worker);
}

void* countedRealloc(void* opaque, void* block, std::size_t size) {
    auto& heap = *static_cast<JSHeapCount*>(opaque);
    const std::size_t before = block ? footprint(block) : 0;
    if (size > before && !mayTake(heap, size - before))
        return nullptr;
    void* moved = std::realloc(block, size);
    if (moved || size == 0)
        *heap.bytes -= before;
    if (moved)
        *heap.bytes += footprint(moved);
    return moved;
}

std::size_t usableSize(const void* block) {
    return malloc_usable_size(const_cast<void*>(block));
}

constexpr JSMallocFunctions countedAllocation{
    .js_calloc = countedCalloc,
    .js_malloc = countedMalloc,
    .js_free = countedFree,
    .js_realloc = countedRealloc,
    .js_malloc_usable_size = usableSize,
};

// The memory of a SharedArrayBuffer, which the standard library's own handlers would take uncounted. A buffer may be
// handed to a worker, and the library then counts its users itself, in the header in front of the buffer: so the
// header is the library's, a count of users, in the first of its eight bytes.
constexpr std::size_t sharedHeader = 8;

void* countedSharedAlloc(void* opaque, std::size_t size) {
    auto& heap = *static_cast<JSHeapCount*>(opaque);
    // One larger than the whole limit is refused as any other that the limit has no room for, and is not added up.
    if (size > heap.limit) {
        heap.wasRefused = true;
        return nullptr;
    }
    if (!mayTake(heap, sharedHeader + size))
        return nullptr;
    void* block = std::calloc(1, sharedHeader + size);
    if (!block)
        return nullptr;
    *heap.bytes += footprint(block);
    new (block) std::atomic<int>(1);
    return static_cast<char*>(block) + sharedHeader;
}

void countedSharedFree(void* opaque, void* buffer) {
    void* block = static_cast<char*>(buffer) - sharedHeader;
    if (static_cast<std::atomic<int>*>(block)->fetch_sub(1) != 1)
        return;
    *static_cast<JSHeapCount*>(opaque)->bytes -= footprint(block);
    std::free(block);
}

void countedSharedDup(void*, void* buffer) {
    static_cast<std::atomic<int>*>(static_cast<void*>(static_cast<char*>(buffer) - sharedHeader))->fetch_add(1);
}

void countShared(::JSRuntime* runtime, JSHeapCount& count) {
    const JSSharedArrayBufferFunctions shared{.sab_alloc = countedSharedAlloc,
                                              .sab_free = countedSharedFree,
                                              .sab_dup = countedSharedDup,
                                              .sab_opaque = &count};
    JS_SetSharedArrayBufferFunctions(runtime, &shared);
}

// What the engine's thread hands down to the workers that it starts.
struct WorkerHeritage {
    std::shared_ptr<std::atomic<std::size_t>> bytes;
    std::size_t limit = 0;
    std::chrono::steady_clock::duration timeLimit{};
};

// The worker of this thread, from its runtime's start until it has gone.
thread_local WorkerRuntime* currentWorker = nullptr;

// Said once for a turn that met the limit, also when the worker's script ended by the refusal's error before the
// interrupt handler was asked.
void noteWorkerRefusal(WorkerRuntime& worker) {
    if (worker.heap.wasRefused && !std::exchange(worker.isEnding, true))
        logger()->error(
            QString("Ended a script of a worker of the engine that reached the engine's memory limit of %1 MiB")
                .arg(worker.heap.limit >> 20));
}

void releaseWorker(WorkerRuntime* worker) {
    if (currentWorker == worker)
        currentWorker = nullptr;
    noteWorkerRefusal(*worker);
    delete worker;
}

// Between two turns, where the worker waits or has waited. A turn that met the memory limit lets go of its garbage
// before the wait, which may be long, so that the engine's heap does not stay full meanwhile.
void betweenWorkerTurns() {
    if (WorkerRuntime* worker = currentWorker) {
        if (worker->heap.wasRefused)
            JS_RunGC(worker->runtime);
        noteWorkerRefusal(*worker);
        worker->deadline = WorkerRuntime::RealClock::now() + worker->timeLimit;
        worker->isEnding = false;
        worker->heap.wasRefused = false;
    }
}

int interruptWorker(::JSContext*, void* opaque) {
    auto& worker = *static_cast<WorkerRuntime*>(opaque);
    if (!worker.isEnding && !worker.heap.wasRefused && WorkerRuntime::RealClock::now() < worker.deadline)
        return 0;
    noteWorkerRefusal(worker);
    if (!std::exchange(worker.isEnding, true))
        logger()->error(QString("Ended a script of a worker of the engine that ran for longer than %1 ms")
                            .arg(std::chrono::duration_cast<std::chrono::milliseconds>(worker.timeLimit).count()));
    return 1;
}

// On the worker's thread, before its context. A thread that no engine started gets a runtime of its own.
::JSRuntime* makeWorkerRuntime() {
    const auto heritage = std::static_pointer_cast<const WorkerHeritage>(threadHeritage());
    if (!heritage)
        return JS_NewRuntime();
    auto* worker = new WorkerRuntime;
    worker->heap.bytes = heritage->bytes;
    worker->heap.limit = heritage->limit;
    worker->heap.mayExceed = true;
    worker->heap.worker = worker;
    worker->timeLimit = heritage->timeLimit;
    worker->runtime = JS_NewRuntime2(&countedAllocation, &worker->heap);
    if (!worker->runtime) {
        delete worker;
        return nullptr;
    }
    currentWorker = worker;
    betweenWorkerTurns();
    setAroundEachWait(betweenWorkerTurns);
    return worker->runtime;
}

// Also makes the contexts of workers, once the library has set up their runtimes.
::JSContext* makeWorkerContext(::JSRuntime* runtime) {
    ::JSContext* context = JS_NewContext(runtime);
    if (context) {
        js_init_module_std(context, "std");
        js_init_module_os(context, "os");
        js_std_add_helpers(context, -1, nullptr);
    }
    if (WorkerRuntime* worker = currentWorker; worker && worker->runtime == runtime) {
        countShared(runtime, worker->heap);
        JS_SetInterruptHandler(runtime, interruptWorker, worker);
        worker->heap.mayExceed = false;
    }
    return context;
}

::JSRuntime* makeRuntime(JSHeapCount& count) {
    static std::once_flag once;
    std::call_once(once, [] {
        js_std_set_worker_new_runtime_func(makeWorkerRuntime);
        js_std_set_worker_new_context_func(makeWorkerContext);
    });

    ::JSRuntime* runtime = JS_NewRuntime2(&countedAllocation, &count);
    if (runtime) {
        js_std_init_handlers(runtime);
        countShared(runtime, count);
        JS_SetModuleLoaderFunc2(runtime, nullptr, js_module_loader, js_module_check_attributes, nullptr);
        JS_SetMaxStackSize(runtime, maximumStackSize);
    }
    return runtime;
}

void freeRuntime(::JSRuntime* runtime, ::JSContext* context) {
    js_std_free_handlers(runtime);
    if (context)
        JS_FreeContext(context);
    JS_FreeRuntime(runtime);
}

} // namespace

JSValueHandle::JSValueHandle(JSContextWrapper& owner, ::JSValue owned) : context(&owner), cValue(owned) {
    owner.handles_.insert(this);
}

JSValueHandle::~JSValueHandle() {
    release();
}

// Freeing a function frees its block, which may hold this very handle: nothing may touch `this` afterwards.
void JSValueHandle::release() {
    if (JSContextWrapper* owner = std::exchange(context, nullptr)) {
        owner->handles_.erase(this);
        JS_FreeValue(owner->context_, cValue);
    }
}

JSContextWrapper::Piece::Piece(JSContextWrapper& owner) : owner_(owner) {
    if (owner_.pieceDepth_++ == 0) {
        owner_.deadline_ = owner_.deadlineFromNow();
        owner_.heap_->wasRefused = false;
        if (owner_.isAtMemoryLimit_ && *owner_.heap_->bytes < owner_.heap_->limit / 2)
            owner_.isAtMemoryLimit_ = false;
    }
}

// A script may end by the refusal's error before the interrupt handler is asked.
JSContextWrapper::Piece::~Piece() {
    if (--owner_.pieceDepth_ == 0) {
        if (owner_.heap_->wasRefused)
            owner_.noteMemoryLimit();
        owner_.isEnding_ = false;
        owner_.heap_->wasRefused = false;
    }
}

void StopDeadline::bringForward(RealClock::time_point deadline) {
    const RealClock::rep wanted = deadline.time_since_epoch().count();
    for (RealClock::rep current = at_.load(); wanted < current && !at_.compare_exchange_weak(current, wanted);) {
    }
}

JSContextWrapper::JSContextWrapper(::JSContext* context, std::unique_ptr<JSHeapCount> heap,
                                   std::shared_ptr<const StopDeadline> stop)
    : context_(context), heap_(std::move(heap)), timeLimit_(buildSettings().engineTimeLimit), stop_(std::move(stop)) {
    JS_SetInterruptHandler(runtime(), interruptIfOverdue, this);
}

JSContextWrapper::RealClock::time_point JSContextWrapper::deadlineFromNow() const {
    return std::min(RealClock::now() + timeLimit_, stop_->get());
}

bool JSContextWrapper::isPast(RealClock::time_point deadline) const {
    return RealClock::now() >= deadline;
}

void JSContextWrapper::allowLonger(RealClock::duration extra) {
    if (pieceDepth_ > 0)
        deadline_ += extra;
}

// QuickJS asks now and then while a script runs, also in the middle of a regular expression. Once a piece is being
// ended, every script of it is, even one that a native function starts while the error passes through.
int JSContextWrapper::interruptIfOverdue(::JSContext*, void* opaque) {
    auto& self = *static_cast<JSContextWrapper*>(opaque);
    if (self.pieceDepth_ == 0)
        return 0;
    if (self.heap_->wasRefused) {
        self.noteMemoryLimit();
        self.isEnding_ = true;
        return 1;
    }
    if (!self.isEnding_ && !self.isPast(self.deadline_) && !self.isStopped())
        return 0;
    if (std::exchange(self.isEnding_, true))
        return 1;
    if (self.isStopped())
        logger()->warn("Ended a script of the engine, which is stopping");
    else
        logger()->error(QString("Ended a script of the engine that ran for longer than %1 ms")
                            .arg(std::chrono::duration_cast<std::chrono::milliseconds>(self.timeLimit_).count()));
    return 1;
}

// Logged once each time the heap fills up, until it has half emptied: work that queues more work would otherwise log
// an end for each piece.
void JSContextWrapper::noteMemoryLimit() {
    if (!std::exchange(isAtMemoryLimit_, true))
        logger()->error(QString("Ended a script of the engine that reached the engine's memory limit of %1 MiB")
                            .arg(heap_->limit >> 20));
}

bool JSContextWrapper::wasEndedForMemory() const {
    return heap_->wasRefused;
}

std::unique_ptr<JSContextWrapper> JSContextWrapper::make(std::shared_ptr<const StopDeadline> stop) {
    if (!stop)
        stop = std::make_shared<StopDeadline>();
    auto heap = std::make_unique<JSHeapCount>();
    heap->limit = buildSettings().engineMemoryLimit;
    setThreadHeritage(std::make_shared<const WorkerHeritage>(
        WorkerHeritage{.bytes = heap->bytes, .limit = heap->limit, .timeLimit = buildSettings().engineTimeLimit}));
    ::JSRuntime* runtime = makeRuntime(*heap);
    if (!runtime)
        return nullptr;
    if (::JSContext* context = makeWorkerContext(runtime))
        return std::unique_ptr<JSContextWrapper>(new JSContextWrapper(context, std::move(heap), std::move(stop)));
    freeRuntime(runtime, nullptr);
    return nullptr;
}

JSContextWrapper::~JSContextWrapper() {
    JS_SetInterruptHandler(runtime(), nullptr, nullptr);
    // QuickJS aborts if a value is still referenced when its runtime goes.
    while (!handles_.empty())
        (*handles_.begin())->release();
    freeRuntime(runtime(), context_);
}

JSValue JSContextWrapper::adopt(::JSValue value) {
    return JSValue(std::make_shared<JSValueHandle>(*this, value));
}

JSValue JSContextWrapper::retain(::JSValue value) {
    return adopt(JS_DupValue(context_, value));
}

std::optional<QString> JSContextWrapper::takeException() {
    if (!JS_HasException(context_))
        return std::nullopt;
    return exceptionText(adopt(JS_GetException(context_)));
}

void JSContextWrapper::discardException() {
    JS_FreeValue(context_, JS_GetException(context_));
}

::JSValue cValueOf(const JSValue& value) {
    return value.handle() ? value.handle()->cValue : JS_UNDEFINED;
}

QString exceptionText(const JSValue& exception) {
    const QString text = exception.toString().value_or("<unknown>");
    const auto stack = JS_IsError(cValueOf(exception)) ? exception.property("stack") : std::nullopt;
    const auto stackText = stack ? stack->toString() : std::nullopt;
    return stackText ? text + '\n' + *stackText : text;
}

} // namespace kestrelon
