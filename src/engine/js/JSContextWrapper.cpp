#include "engine/js/JSContextWrapper.h"

#include "platform/BuildSettings.h"

#include <kestrelon/KestrelonLogger.h>

#include <quickjs-libc.h>

#include <mutex>

namespace kestrelon {
namespace {

constexpr std::size_t maximumStackSize = 1024000;

// Also makes the contexts of workers.
::JSContext* makeWorkerContext(::JSRuntime* runtime) {
    ::JSContext* context = JS_NewContext(runtime);
    if (context) {
        js_init_module_std(context, "std");
        js_init_module_os(context, "os");
        js_std_add_helpers(context, -1, nullptr);
    }
    return context;
}

::JSRuntime* makeRuntime() {
    static std::once_flag once;
    std::call_once(once, js_std_set_worker_new_context_func, makeWorkerContext);

    ::JSRuntime* runtime = JS_NewRuntime();
    if (runtime) {
        js_std_init_handlers(runtime);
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
    if (owner_.pieceDepth_++ == 0)
        owner_.deadline_ = owner_.deadlineFromNow();
}

JSContextWrapper::Piece::~Piece() {
    if (--owner_.pieceDepth_ == 0)
        owner_.isEnding_ = false;
}

JSContextWrapper::JSContextWrapper(::JSContext* context)
    : context_(context), timeLimit_(buildSettings().engineTimeLimit) {
    JS_SetInterruptHandler(runtime(), interruptIfOverdue, this);
}

JSContextWrapper::RealClock::time_point JSContextWrapper::deadlineFromNow() const {
    return RealClock::now() + timeLimit_;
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
    if (self.pieceDepth_ == 0 || (!self.isEnding_ && !self.isPast(self.deadline_)))
        return 0;
    if (!std::exchange(self.isEnding_, true))
        logger()->error(QString("Ended a script of the engine that ran for longer than %1 ms")
                            .arg(std::chrono::duration_cast<std::chrono::milliseconds>(self.timeLimit_).count()));
    return 1;
}

std::unique_ptr<JSContextWrapper> JSContextWrapper::make() {
    ::JSRuntime* runtime = makeRuntime();
    if (!runtime)
        return nullptr;
    if (::JSContext* context = makeWorkerContext(runtime))
        return std::unique_ptr<JSContextWrapper>(new JSContextWrapper(context));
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
