/*
 * Runs the JavaScript engine on a thread of its own and lets other threads hand it work. start()
 * adds the bridges and loads the bundle in one block on that thread; the later calls pass
 * EngineThread a block and either wait for it or return at once. Scripts that yield promises are
 * followed through `then` and `catch`, whose handlers share one completion.
 */
#include "engine/ContextManager.h"

#include "engine/BundleLoader.h"
#include "engine/EngineThread.h"
#include "engine/bridges/AsyncNativeBridge.h"
#include "engine/bridges/FetchHandler.h"
#include "engine/bridges/GlobalFunctions.h"
#include "engine/bridges/IntegrationsBridge.h"
#include "engine/bridges/NudgeFile.h"
#include "engine/bridges/NudgeServicesBridge.h"
#include "engine/bridges/ScreenHandlers.h"
#include "engine/bridges/SimulationBridge.h"
#include "engine/bridges/StorageBridges.h"
#include "engine/js/JSContext.h"
#include "platform/host/LastColorScheme.h"

namespace kestrelon {
namespace {

void registerHandlers(EngineThread& thread, const std::weak_ptr<EngineDelegate>& delegate) {
    const auto globalBridge = thread.addBridge<NativeBridge>();
    // The handlers get the thread weakly, since a strong reference from one of its own bridges
    // could keep it alive.
    globalBridge->addFunction(AsyncNativeBridge::make(
        thread.weak_from_this(), {{"fetch", std::make_shared<FetchHandler>()},
                                  {"showDebugToolbar", std::make_shared<DebugOverlayHandler>(delegate)},
                                  {"hideDebugToolbar", std::make_shared<HideDebugToolbarHandler>(delegate)},
                                  {"isElementVisible", std::make_shared<IsElementVisibleHandler>()}}));
    for (const NativeBridgeHandler& function : globalFunctions(delegate))
        globalBridge->addFunction(function);
    for (const NativeBridgeHandler& function : nudgeFileFunctions())
        globalBridge->addFunction(function);
}

ContextManager::PromiseResult rejection(const QString& reason) {
    return KestrelonEngagementError(KestrelonEngagementError::Kind::promiseRejected, reason);
}

// A promise that settles with undefined still passes one argument and counts as a result. The
// empty case is for a handler called with no argument, which an object that merely has `then` and
// `catch` may do.
ContextManager::PromiseResult outcomeOf(const JSArguments& arguments, bool isFulfilled) {
    if (arguments.passed().empty())
        return rejection("Empty result");
    return isFulfilled ? arguments[0] : rejection(arguments[0].toString().value_or(QString()));
}

// The promise owns both handlers, and through them the completion, until it settles or is collected.
void observePromise(JSContext& js, const JSValue& promise, ContextManager::PromiseCompletion completion) {
    // A missing property becomes an empty value, which is not a function. A script that yields 42
    // therefore ends in the rejection below, before any handler is made.
    const JSValue then = promise.property("then").value_or(JSValue());
    const JSValue catch_ = promise.property("catch").value_or(JSValue());
    if (!then.isFunction() || !catch_.isFunction())
        return completion(rejection("Not a Promise object"));

    // Shared by both handlers, so that whichever runs first uses up the completion for the other
    // too.
    const auto pending = std::make_shared<ContextManager::PromiseCompletion>(std::move(completion));
    const auto handler = [&](const QString& name, bool isFulfilled) {
        return JSFunction(js, name, 1, [pending, isFulfilled](const JSArguments& arguments) {
            // Taken out before it is called: a second settlement, even one during the call, finds
            // nothing left to run.
            if (const auto complete = std::exchange(*pending, nullptr))
                complete(outcomeOf(arguments, isFulfilled));
            return JSUndefined{};
        });
    };
    // The promise is passed as `this`, which `then` and `catch` need to know what they are
    // attached to.
    js.call(then, {handler("evalPromise_then", true)}, promise);
    js.call(catch_, {handler("evalPromise_catch", false)}, promise);
}

} // namespace

ContextManager::ContextManager() : thread_(std::make_shared<EngineThread>()) {}

ContextManager::~ContextManager() {
    // On the engine thread this cannot wait, so the thread object may have to outlive the host;
    // hence the shared pointer.
    stopRunLoop();
}

void ContextManager::start(const Setup& setup, std::weak_ptr<EngineDelegate> delegate) {
    followColorScheme();
    // The block borrows the arguments by reference, which relies on the thread's start() returning
    // after the block has run.
    thread_->start([&](JSContext& js) {
        thread_->addBridge<NudgeServicesBridge>(delegate);
        thread_->addBridge<LocalStorageBridge>();
        thread_->addBridge<SessionStorageBridge>();
        integrationsBridge_ = thread_->addBridge<IntegrationsBridge>(setup.platform, setup.installationType);
        thread_->addBridge<SimulationBridge>(delegate);
        registerHandlers(*thread_, delegate);
        // Comes last, because the bundle may call the bridges while it is being evaluated.
        loadBundle(js, setup.config, setup.platform);
    });
}

void ContextManager::stopRunLoop() {
    thread_->stop();
}

void ContextManager::stopBy(std::chrono::steady_clock::time_point deadline) {
    thread_->stopBy(deadline);
}

bool ContextManager::isStopped() const {
    return thread_->isStopped();
}

bool ContextManager::isEngineThread() const {
    return thread_->isCurrent();
}

void ContextManager::performSync(const Block& block) {
    thread_->performSync(block);
}

bool ContextManager::performSyncUntil(Block block, std::chrono::steady_clock::time_point deadline, bool runsIfLate) {
    // The block is handed over rather than borrowed, since it may still be running when the
    // deadline ends the wait.
    return thread_->performSyncUntil(std::move(block), deadline, runsIfLate);
}

void ContextManager::evaluate(const QString& script) {
    performSync([&](JSContext& js) { js.evaluateScript(script); });
}

std::optional<QString> ContextManager::evaluateToString(const QString& script) {
    std::optional<QString> text;
    // The text also stays empty when the block is dropped, as before start() or after stopping, so
    // nothing does not prove that the script threw.
    performSync([&](JSContext& js) { text = js.evaluateScript(script).toString(); });
    return text;
}

void ContextManager::setIntegrations(std::vector<KestrelonIntegration> integrations) {
    performSync([&](JSContext&) {
        // If the bridge is gone, the new receivers are discarded without an error.
        if (const auto bridge = integrationsBridge_.lock())
            bridge->setIntegrations(std::move(integrations));
    });
}

void ContextManager::performAsync(Block block) {
    thread_->performAsync(std::move(block));
}

void ContextManager::performGathered(Block block) {
    thread_->performGathered(std::move(block));
}

void ContextManager::evaluateAsync(const QString& script, EvaluationCompletion completion) {
    // Script and completion are captured by value, because the caller may have returned before the
    // block runs.
    performAsync([script, completion = std::move(completion)](JSContext& js) {
        const auto [value, exception] = js.evaluateScriptWithError(script);
        // Without a completion the script still runs, and its result is ignored.
        if (completion)
            completion(exception ? std::nullopt : std::optional(value), exception);
    });
}

void ContextManager::evalPromise(const QString& script, PromiseCompletion completion) {
    performAsync([script, completion = std::move(completion)](JSContext& js) {
        // A script that throws is reported to the completion as "Not a Promise object"; the
        // exception's own text goes to the log.
        observePromise(js, js.evaluateScript(script), completion);
    });
}

} // namespace kestrelon
