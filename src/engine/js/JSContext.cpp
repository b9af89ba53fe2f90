/*
 * Wraps one QuickJS context so that callers deal in owned values and exception texts instead of
 * raw engine values. New values from the engine are adopted by the core at once, which ties their
 * release to a JSValue. Scripts, calls and promise jobs each run inside a Piece, which sets their
 * time limit, and a pending exception is taken from the engine right afterwards so that it cannot
 * surface in later, unrelated work. The core has to outlive everything else here, since the timers
 * and the kept values belong to its runtime.
 */
#include "engine/js/JSContext.h"

#include "engine/js/JSConsole.h"
#include "engine/js/JSContextWrapper.h"
#include "engine/js/JSRunloop.h"
#include "platform/SystemLog.h"

#include <kestrelon/KestrelonLogger.h>

#include <algorithm>
#include <limits>

namespace kestrelon {
namespace {

constexpr const char* scriptName = "<engagement>";

struct ValueMaker {
    ::JSValue operator()(JSUndefined) const { return JS_UNDEFINED; }
    ::JSValue operator()(JSNull) const { return JS_NULL; }
    ::JSValue operator()(bool value) const { return JS_NewBool(context, value); }
    ::JSValue operator()(qint64 value) const { return JS_NewInt64(context, value); }
    ::JSValue operator()(double value) const { return JS_NewNumber(context, value); }
    // As UTF-16, which the engine also holds, so that a lone surrogate stays what it is.
    ::JSValue operator()(const QString& value) const {
        const auto* units = reinterpret_cast<const uint16_t*>(value.utf16());
        // The text ends at its first NUL: `ab`, NUL, `cd` gives a length of 2. Without one, find
        // returns the end and the whole text is kept.
        return JS_NewStringUTF16(context, units, std::find(units, units + value.size(), 0) - units);
    }
    ::JSValue operator()(const JSUtf8& value) const {
        return JS_NewStringLen(context, value.bytes.constData(), value.bytes.size());
    }

    ::JSContext* context;
};

// QuickJS calls this when a promise is rejected without a handler, and again with isHandled set if
// one is attached later; only the first is worth a warning.
void rejectionTracker(::JSContext*, ::JSValue, ::JSValue cReason, bool isHandled, void* core) {
    // A job that met the memory limit has been logged as such.
    if (isHandled || static_cast<JSContextWrapper*>(core)->wasEndedForMemory())
        return;
    // A C++ exception must not travel through the C frames of the engine that called this.
    runLoggingExceptions([&] {
        // The reason is only lent to the tracker, so it is retained; adopting it would release a
        // reference that the engine still counts on.
        const JSValue reason = static_cast<JSContextWrapper*>(core)->retain(cReason);
        const QString text = reason.toString().value_or("<unknown>").replace('\n', ' ');
        logger()->warn("Unhandled promise rejection; reason=" + caseName(reason.tag()) + ':' + text);
    });
}

void freeHeld(::JSRuntime*, ::JSValueConst holder) {
    JSClassID holderClass = 0;
    // A finalizer gets the runtime but not the JSContext that knows the class id, so the pointer
    // is fetched whatever the class. A holder already taken still owns an empty std::any, which is
    // deleted here too.
    delete static_cast<std::any*>(JS_GetAnyOpaque(holder, &holderClass));
}

// A module that throws while it runs leaves no exception behind: its value is a rejected promise.
std::optional<QString> moduleFailure(JSContextWrapper& core, const JSValue& promise) {
    // A promise still pending, as when a module waits at a top-level `await`, does not count as a
    // failure.
    if (JS_PromiseState(core.context(), cValueOf(promise)) != JS_PROMISE_REJECTED)
        return std::nullopt;
    return exceptionText(core.adopt(JS_PromiseResult(core.context(), cValueOf(promise))));
}

} // namespace

std::unique_ptr<JSContext> JSContext::make(RunLoop& loop, std::shared_ptr<const StopDeadline> stop) {
    auto core = JSContextWrapper::make(std::move(stop));
    // The constructor is private, out of reach of make_unique.
    return core ? std::unique_ptr<JSContext>(new JSContext(std::move(core), loop)) : nullptr;
}

JSContext::JSContext(std::unique_ptr<JSContextWrapper> core, RunLoop& loop) : core_(std::move(core)) {
    JS_SetContextOpaque(core_->context(), this);
    runloop_ = std::make_unique<JSRunloop>(*this, loop);
    // Evaluates the prelude through this object, so core_ must be ready by now.
    JSConsole::setup(*this);
    JS_SetHostPromiseRejectionTracker(core_->runtime(), rejectionTracker, core_.get());
}

JSContext::~JSContext() {
    // The tracker was given a plain pointer to the core, so it is removed before any member goes.
    // The members then go in reverse order, with compiled_ releasing its values while the runtime
    // still exists.
    JS_SetHostPromiseRejectionTracker(core_->runtime(), nullptr, nullptr);
    JS_SetContextOpaque(core_->context(), nullptr);
}

JSValue JSContext::evaluateScript(const QString& script, bool isModule) {
    return evaluateScriptWithError(script, isModule).value;
}

JSContext::Evaluation JSContext::evaluateScriptWithError(const QString& script, bool isModule) {
    return evaluateUtf8(script.toUtf8(), isModule);
}

// QuickJS expects a NUL right after the given length. A QByteArray that owns its bytes has one;
// raw data wrapped without a copy may not.
JSContext::Evaluation JSContext::evaluateUtf8(const QByteArray& source, bool isModule) {
    const JSContextWrapper::Piece piece(*core_);
    JSValue value = core_->adopt(JS_Eval(core_->context(), source.constData(), source.size(), scriptName,
                                         isModule ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL));
    auto exception = core_->takeException();
    if (!exception && isModule)
        exception = moduleFailure(*core_, value);
    if (exception)
        logger()->error(*exception);
    return {std::move(value), std::move(exception)};
}

JSValue JSContext::call(const JSValue& function, const std::vector<JSValue>& arguments, const JSValue& self) {
    return std::move(callLoggingError(function, arguments, self).value);
}

JSContext::Evaluation JSContext::callWithError(const JSValue& function, const std::vector<JSValue>& arguments,
                                               const JSValue& self) {
    // JS_Call only borrows these, so the raw copies are not released here; `arguments` keeps the
    // values alive during the call.
    std::vector<::JSValue> argv(arguments.size());
    std::ranges::transform(arguments, argv.begin(), cValueOf);
    const JSContextWrapper::Piece piece(*core_);
    JSValue result = core_->adopt(
        JS_Call(core_->context(), cValueOf(function), cValueOf(self), static_cast<int>(argv.size()), argv.data()));
    return {std::move(result), core_->takeException()};
}

JSContext::Evaluation JSContext::callLoggingError(const JSValue& function, const std::vector<JSValue>& arguments,
                                                  const JSValue& self) {
    Evaluation result = callWithError(function, arguments, self);
    if (result.exception)
        logger()->error(*result.exception);
    return result;
}

JSValue JSContext::compiled(const char* source) {
    // The map compares addresses, not contents: a buffer refilled with other text would get the
    // value of the earlier one.
    if (const auto found = compiled_.find(source); found != compiled_.end())
        return found->second;
    JSValue value = evaluateUtf8(source, false).value;
    // Only a failure is left out; a source that evaluates to undefined is kept like any other.
    if (value.tag() != JSTag::exception)
        compiled_.emplace(source, value);
    return value;
}

JSValue JSContext::globalObject() {
    return core_->adopt(JS_GetGlobalObject(core_->context()));
}

bool JSContext::hasGlobalProperty(const QString& name) {
    const auto value = globalObject().property(name);
    return value && value->tag() != JSTag::undefined;
}

JSValue JSContext::toJSValue(const ConvertibleWithJavascript& value) {
    return core_->adopt(std::visit(ValueMaker{core_->context()}, value));
}

JSValue JSContext::stringFromUtf8(QByteArrayView text) {
    const qsizetype end = text.indexOf('\0');
    const QByteArrayView kept = end < 0 ? text : text.first(end);
    return core_->adopt(JS_NewStringLen(core_->context(), kept.data(), kept.size()));
}

JSValue JSContext::makeObject() {
    return core_->adopt(JS_NewObject(core_->context()));
}

JSValue JSContext::makeHolder(std::any data) {
    ::JSRuntime* runtime = core_->runtime();
    // The class is registered at first need, and 0 stands for none yet. The id is stored only once
    // registration has succeeded, so a failure is tried again at the next call.
    if (holderClass_ == 0) {
        JSClassID holderClass = 0;
        JS_NewClassID(runtime, &holderClass);
        const JSClassDef definition{.class_name = "NativeHolder", .finalizer = freeHeld};
        if (JS_NewClass(runtime, holderClass, &definition) != 0)
            return {};
        holderClass_ = holderClass;
    }
    JSValue holder = core_->adopt(JS_NewObjectClass(core_->context(), JSClassID(holderClass_)));
    if (holder.tag() != JSTag::object) {
        core_->discardException();
        return {};
    }
    // From here the object owns the data, and freeHeld deletes it.
    JS_SetOpaque(cValueOf(holder), new std::any(std::move(data)));
    return holder;
}

JSValue JSContext::parseJson(const QByteArray& text) {
    JSValue value = core_->adopt(JS_ParseJSON(core_->context(), text.constData(), std::size_t(text.size()), "<json>"));
    if (value.tag() == JSTag::exception) {
        // The failure is reported by the undefined result alone; an exception left pending would
        // be blamed on the next evaluation.
        core_->discardException();
        return {};
    }
    return value;
}

std::any JSContext::takeHeld(const JSValue& value) {
    auto* held = holderClass_ == 0 ? nullptr : static_cast<std::any*>(JS_GetOpaque(cValueOf(value), holderClass_));
    // The holder keeps an empty std::any, so a second take finds nothing.
    return held ? std::exchange(*held, {}) : std::any();
}

std::any JSContext::held(const JSValue& value) const {
    auto* held = holderClass_ == 0 ? nullptr : static_cast<std::any*>(JS_GetOpaque(cValueOf(value), holderClass_));
    return held ? *held : std::any();
}

// A failed job does not end the drain: the thread is about to sleep, and nothing would wake it for the others.
bool JSContext::drainPendingJobs() {
    // True even if jobs are still queued: they are to be dropped, not run later.
    if (isStopped())
        return true;
    const auto deadline = core_->deadlineFromNow();
    for (;;) {
        const JSContextWrapper::Piece piece(*core_);
        ::JSContext* jobContext = nullptr;
        // 0 means that the queue is empty. A job that ran and one that threw both go on below.
        if (JS_ExecutePendingJob(core_->runtime(), &jobContext) == 0)
            return true;
        const auto exception = core_->takeException();
        if (exception && !core_->wasEndedForMemory())
            logger()->error(*exception);
        // One deadline covers the whole drain, while each job has its own piece. It is checked
        // after a job, so a drain runs at least one if any is queued, and false may come back just
        // as the last one finishes.
        if (core_->isPast(deadline))
            return false;
    }
}

bool JSContext::isStopped() const {
    return core_->isStopped();
}

void JSContext::runPiece(const std::function<void()>& work) {
    const JSContextWrapper::Piece piece(*core_);
    work();
}

void JSContext::allowLonger(std::chrono::steady_clock::duration extra) {
    core_->allowLonger(extra);
}

void JSContext::expectGrowth(std::size_t bytes) {
    ::JSRuntime* runtime = JS_GetRuntime(core_->context());
    const std::size_t threshold = JS_GetGCThreshold(runtime);
    // A threshold of 10 MB with 4 MB expected becomes 14 MB. The addition stops at the largest
    // size_t, because wrapping round to a small number would bring the next collection forward
    // instead of putting it off.
    JS_SetGCThreshold(runtime, threshold + std::min(bytes, std::numeric_limits<std::size_t>::max() - threshold));
}

} // namespace kestrelon
