#pragma once

#include "engine/js/JSValue.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonEngagementError.h>
#include <kestrelon/KestrelonInitOptions.h>

#include <variant>

namespace kestrelon {

class EngineDelegate;
class EngineThread;
class IntegrationsBridge;
class JSContext;

// The engine host: owns the engine's thread, QuickJS on it, and the bridges that the bundle calls.
//
// Any thread may call it, and any thread may destroy it, the engine's own included. Work runs in the order in which it
// arrives; blocks and completions run on the engine thread, where nothing may wait for the main thread. An exception
// of a script is logged as an error. Before start() and after stopRunLoop() all work is dropped.
class ContextManager {
public:
    struct Setup {
        KestrelonEngagementConfig config;
        DevelopmentPlatform platform = DevelopmentPlatform::ios();
        InstallationType installationType = InstallationType::standalone;
    };

    // To call or bind functions in a block, include "engine/js/JSContext.h".
    using Block = std::function<void(JSContext&)>;
    // Either the value or the exception's text.
    using EvaluationCompletion =
        std::function<void(const std::optional<JSValue>& value, const std::optional<QString>& error)>;
    using PromiseResult = std::variant<JSValue, KestrelonEngagementError>;
    using PromiseCompletion = std::function<void(const PromiseResult&)>;

    ContextManager();
    ~ContextManager();
    ContextManager(const ContextManager&) = delete;
    ContextManager& operator=(const ContextManager&) = delete;

    // Returns when the bundle has been evaluated and initialised. The bundle may call the delegate meanwhile, and the
    // delegate this host, which is why starting is a step of its own. Call it once.
    void start(const Setup& setup, std::weak_ptr<EngineDelegate> delegate);

    // Runs what is already posted, drops timers and requests, frees the engine and joins its thread. On the engine
    // thread it cannot wait: all that happens once the current call has returned. The destructor does the same.
    void stopRunLoop();
    // Bounds what stopRunLoop() may wait for: from the deadline on, by the real clock, the engine ends the script that
    // runs and drops what is still posted, timers and promise jobs included. Any thread; an earlier deadline stays.
    void stopBy(std::chrono::steady_clock::time_point deadline);
    // The stop deadline has passed: nothing more reaches the engine.
    bool isStopped() const;

    bool isEngineThread() const;

    // These wait for the engine, and run inline on its own thread.

    void performSync(const Block& block);
    // For a host's call, which must not wait for longer than the engine's time limit and a little, whatever the engine
    // has queued. The wait ends at the deadline, by the real clock, however far the block has got: it owns what it
    // uses. One that has not begun by then is dropped, unless `runsIfLate`. False when the deadline came first.
    bool performSyncUntil(Block block, std::chrono::steady_clock::time_point deadline, bool runsIfLate);
    void evaluate(const QString& script);
    // The script's value as text, so "undefined" for undefined. Nothing when the script throws.
    std::optional<QString> evaluateToString(const QString& script);
    // Replaces the receivers of the engine's analytics events.
    void setIntegrations(std::vector<KestrelonIntegration> integrations);

    // These post their own work, also from the engine thread, and never wait: no performAsync() around them is needed.

    void performAsync(Block block);
    void evaluateAsync(const QString& script, EvaluationCompletion completion = {});
    // Completes at most once: when the promise that the script yields has settled, or with `promiseRejected` when the
    // script yields something else or throws.
    void evalPromise(const QString& script, PromiseCompletion completion);
    // For what comes in bursts, such as the host's clicks: see EngineThread::performGathered().
    void performGathered(Block block);

private:
    const std::shared_ptr<EngineThread> thread_;
    // Engine thread only.
    std::weak_ptr<IntegrationsBridge> integrationsBridge_;
};

} // namespace kestrelon
