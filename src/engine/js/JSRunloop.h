#pragma once

#include "engine/js/JSFunction.h"
#include "platform/Subscription.h"

#include <map>

namespace kestrelon {

class RunLoop;

// The engine's event loop on top of its thread's run loop: `setTimeout`, `clearTimeout`, and the promise jobs after
// each task. Engine thread only.
class JSRunloop {
public:
    JSRunloop(JSContext& context, RunLoop& loop);
    ~JSRunloop();
    Q_DISABLE_COPY_MOVE(JSRunloop)

private:
    // The values stay here rather than in the run loop's task, which another thread drops when it stops the loop.
    struct Timer {
        JSValue callback;
        std::vector<JSValue> arguments;
        Subscription schedule;
    };

    qint64 setTimeout(const std::vector<JSValue>& arguments);
    void clearTimeout(const JSValue& id);
    void fire(qint64 id);

    JSContext& context_;
    RunLoop& loop_;
    std::map<qint64, Timer> timers_;
    qint64 nextTimerId_ = 1;
};

} // namespace kestrelon
