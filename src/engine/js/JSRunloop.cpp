/*
 * Gives scripts the global functions setTimeout and clearTimeout, and has the engine's pending
 * jobs run after each task of the loop. A timer stays in a map under its id until it fires or is
 * cleared. The loop's task carries the id rather than the callback, and looks the timer up when it
 * runs.
 */
#include "engine/js/JSRunloop.h"

#include "engine/js/JSContext.h"
#include "platform/RunLoop.h"

namespace kestrelon {

JSRunloop::JSRunloop(JSContext& context, RunLoop& loop) : context_(context), loop_(loop) {
    // The jobs that are left over come after the tasks that are waiting, by way of a task of their own.
    loop_.setAfterEachTask([this] {
        if (!context_.drainPendingJobs())
            loop_.post([] {});
    });

    const auto install = [&](const QString& name, int argc, JSFunction::Block block) {
        context.globalObject().setProperty(name, JSFunction(context, name, argc, std::move(block)));
    };
    install("setTimeout", 2, [this](const JSArguments& arguments) { return setTimeout(arguments.passed()); });
    install("clearTimeout", 1, [this](const JSArguments& arguments) {
        clearTimeout(arguments[0]);
        return JSUndefined{};
    });
}

// The hook captures `this`, so it has to be gone before the object is.
JSRunloop::~JSRunloop() {
    loop_.setAfterEachTask({});
}

qint64 JSRunloop::setTimeout(const std::vector<JSValue>& arguments) {
    if (arguments.size() < 2 || !arguments[0].isFunction())
        return -1;
    // Milliseconds become seconds: 250 gives 0.25, and a delay that is not a number counts as 0.
    const Seconds delay(arguments[1].toDouble().value_or(0) / 1000);
    const qint64 id = nextTimerId_++;
    timers_.emplace(id, Timer{.callback = arguments[0],
                              .arguments = {arguments.begin() + 2, arguments.end()},
                              .schedule = loop_.after(delay, [this, id] { fire(id); })});
    return id;
}

void JSRunloop::clearTimeout(const JSValue& id) {
    if (const auto number = id.toInt64())
        timers_.erase(*number);
}

void JSRunloop::fire(qint64 id) {
    // The timer leaves the map before the call, so a callback that clears its own id does not
    // destroy the values in use.
    if (const auto timer = timers_.extract(id); timer && !context_.isStopped())
        context_.call(timer.mapped().callback, timer.mapped().arguments);
}

} // namespace kestrelon
