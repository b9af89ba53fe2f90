#pragma once

#include "engine/js/JSFunction.h"

#include <any>
#include <chrono>
#include <cstdint>
#include <map>

namespace kestrelon {

class JSContextWrapper;
class JSRunloop;
class RunLoop;
class StopDeadline;

// The engine's one context, with its runtime, timers and console. Engine thread only.
class JSContext {
public:
    struct Evaluation {
        JSValue value;
        std::optional<QString> exception;
    };

    // Null when memory is exhausted. Timers and promise jobs run on `loop`, which is the current thread's. Once `stop`
    // has passed, scripts are ended at once, and timers and promise jobs run no more.
    static std::unique_ptr<JSContext> make(RunLoop& loop, std::shared_ptr<const StopDeadline> stop = {});
    ~JSContext();

    // An exception is logged as an error, and the value's tag is `exception` then.
    JSValue evaluateScript(const QString& script, bool isModule = false);
    Evaluation evaluateScriptWithError(const QString& script, bool isModule = false);
    // Spares a large source the way through UTF-16 and back.
    Evaluation evaluateUtf8(const QByteArray& source, bool isModule);

    // An exception is logged as an error.
    JSValue call(const JSValue& function, const std::vector<JSValue>& arguments, const JSValue& self = {});
    // An exception is only handed back.
    Evaluation callWithError(const JSValue& function, const std::vector<JSValue>& arguments, const JSValue& self = {});
    // An exception is logged as an error, as an evaluation's is, and handed back.
    Evaluation callLoggingError(const JSValue& function, const std::vector<JSValue>& arguments,
                                const JSValue& self = {});

    // What `source`, fixed text that lives as long as the program, evaluates to: evaluated once and kept with the
    // context, so that frequent work compiles nothing. A failed evaluation is logged and tried again at the next use.
    JSValue compiled(const char* source);

    JSValue globalObject();
    // A property that holds null is present, one that holds undefined is not.
    bool hasGlobalProperty(const QString& name);

    JSValue toJSValue(const ConvertibleWithJavascript& value);
    // Well-formed UTF-8, up to the first NUL as with any text.
    JSValue stringFromUtf8(QByteArrayView text);
    // The value of well-formed JSON text, parsed from the bytes without making them a string of the engine first.
    // Undefined when it is no JSON, or when memory is exhausted.
    JSValue parseJson(const QByteArray& text);
    JSValue makeObject();
    // An object of the engine that owns native data, such as the body of a large reply that the engine only hands on
    // to native code: the engine's heap holds none of it. The data goes with the object unless it is taken first.
    // Undefined when memory is exhausted.
    JSValue makeHolder(std::any data);
    // What the holder `value` holds, taken out of it. Empty for any other value, and for a holder already taken.
    std::any takeHeld(const JSValue& value);
    // A copy of what the holder `value` holds, which keeps it. Empty as for `takeHeld`.
    std::any held(const JSValue& value) const;

    // Runs promise reactions until none is left, each as a piece of its own. The run loop does so after each task.
    // False when some are left because the drain has taken as long as one piece may: jobs that keep queueing jobs
    // would otherwise keep the engine from all other work.
    bool drainPendingJobs();
    // Past the stop deadline: the engine's own work is dropped.
    bool isStopped() const;

    // The work is one piece of the engine's: what it evaluates and calls shares one time limit. Any other work with
    // the context outside such a piece gets a limit of its own for each evaluation and call.
    void runPiece(const std::function<void()>& work);
    // For work whose size is known before it begins, such as reading a large reply: the piece under way may take
    // `extra` longer than the time limit.
    void allowLonger(std::chrono::steady_clock::duration extra);
    // For work that is about to add this much to what the engine holds, such as the objects of a large reply: the
    // engine's next collection of cycles waits until it has grown by that much more. Each collection walks everything
    // that the engine holds, which takes a long turn once a large nudge file is loaded, and what the loading adds is
    // kept, not garbage.
    void expectGrowth(std::size_t bytes);

    JSContextWrapper& core() { return *core_; }

private:
    JSContext(std::unique_ptr<JSContextWrapper> core, RunLoop& loop);

    std::unique_ptr<JSContextWrapper> core_;
    std::unique_ptr<JSRunloop> runloop_;
    std::map<const char*, JSValue> compiled_;
    std::uint32_t holderClass_ = 0; // the runtime's class of holders, once one is made
};

} // namespace kestrelon
