#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"
#include "observation/AnchorTapHandler.h"
#include "platform/MainQueue.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Scenes.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/cards/CardEmbedKeyboardDismiss.h"
#include "sdk/CallTrace.h"
#include "sdk/Snippet.h"

#include <kestrelon/FlutterElementStore.h>

namespace kestrelon {
namespace {

constexpr auto elementClickSnippet = R"js(
window.engagement._.messageBus.publish("click", { event: { type: "click", target: { identifier: %1 } } });
console.log("Published click event for identifier: " + %1);
)js";

// The same, compiled once for all clicks, which are frequent. Its lines and its name are those of the snippet, so that
// a failure is logged alike.
constexpr auto elementClickFunction = R"js((() => { const click = function (identifier) {
window.engagement._.messageBus.publish("click", { event: { type: "click", target: { identifier: identifier } } });
console.log("Published click event for identifier: " + identifier);
}; Object.defineProperty(click, "name", { value: "<eval>" }); return click; })())js";

// An identifier that the engine holds just as its JSON literal would give it.
bool passesAsValue(const QString& identifier) {
    return std::ranges::none_of(identifier, [](QChar unit) { return unit.isNull() || unit.isSurrogate(); });
}

} // namespace

// The last two callbacks are the process's: the newest facade has them, and a reset of an older one leaves them alone.
void KestrelonEngagementImpl::setupSmartInteractions() {
    rageTapDetector_.onRageTapEvent = [this] { post("window.engagement._.messageBus.publish('rage_click')"); };
    inactiveUserDetector_.onInactiveUserEvent = [this] {
        post("window.engagement._.messageBus.publish('user_inactive')");
    };
    elementTapDetector_.onElementTapEvent = [this](const QString& identifier) { publishElementClick(identifier); };
    anchorTapHandler = [weakSelf = weak_from_this()](const QString& identifier) {
        if (const auto self = weakSelf.lock())
            self->publishElementClick(identifier);
    };
    FlutterElementStore::shared().onElementsUpdated = [reposition = whileHeld([this] { updateAllNudgePositions(); })] {
        MainQueue::post(reposition);
    };
}

// An installed recogniser keeps working; the next boot replaces it.
void KestrelonEngagementImpl::resetSmartInteractions() {
    traceCall("resetSmartInteractions()");
    MainQueue::runOrPost(whileHeld([this] {
        didInjectGlobalTapGesture_ = false;
        rageTapDetector_.reset();
        inactiveUserDetector_.reset();
    }));
}

// It hears every window of the host: dialogs are windows of their own, and a sign-in window gives way to the main one.
void KestrelonEngagementImpl::injectGlobalTapGesture(bool isRetry) {
    if (didInjectGlobalTapGesture_)
        return;
    if (foregroundActiveScene()) {
        globalTapGesture_ = hostEvents().tapped.connect([this](const Tap& tap) { handleGlobalTap(tap); });
        didInjectGlobalTapGesture_ = true;
        logger()->debug("Injected global tap gesture recognizer successfully");
    } else if (isRetry) {
        logger()->warn("Failed to find key window for global tap gesture recognizer injection");
    } else {
        MainQueue::after(1s, whileHeld([this] { injectGlobalTapGesture(true); })).detach();
    }
}

void KestrelonEngagementImpl::handleGlobalTap(const Tap& tap) {
    if (tap.isInOverlay)
        return;
    rageTapDetector_.recordTap({tap.time, tap.location});
    inactiveUserDetector_.resetInactivityTimer();
    elementTapDetector_.handleTap(tap);
    if (tap.window && !isInsideTextInput(tap.view))
        CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(tap.window, tap.location);
}

// Nothing comes back, so a click in the host leaves all the work to the engine's thread, and clicks in a row wake
// it once.
void KestrelonEngagementImpl::publishElementClick(const QString& identifier) {
    contextManager_.performGathered([this, identifier](JSContext& js) {
        if (passesAsValue(identifier))
            js.callLoggingError(js.compiled(elementClickFunction), {js.toJSValue(identifier)});
        else
            evaluate(formatted(elementClickSnippet, literalOr(identifier, "undefined").text));
    });
}

void KestrelonEngagementImpl::updateAllNudgePositions() {
    traceInternalCall("updateAllNudgePositions()");
    if (windowManager_)
        windowManager_->repositionAnchoredNudges();
}

void KestrelonEngagementImpl::startApplicationMonitor() {
    ApplicationMonitor& monitor = ApplicationMonitor::shared();
    monitor.setDelegate(weak_from_this());
    if (monitor.isMonitoring())
        return;
    logger()->debug("Starting application monitor");
    monitor.startMonitoring();
}

void KestrelonEngagementImpl::applicationEnteredForeground() {
    logger()->debug("Application Entered Foreground");
    refresh();
}

void KestrelonEngagementImpl::navigationChanged() {
    logger()->debug("Navigation Changed");
    publishViewHierarchyMutation();
}

void KestrelonEngagementImpl::viewHierarchyChanged() {
    logger()->debug("View Hierarchy Changed");
    publishViewHierarchyMutation();
    updateAllNudgePositions();
}

void KestrelonEngagementImpl::publishViewHierarchyMutation() {
    traceInternalCall("publishViewHierarchyMutation()");
    post("globalThis.viewHierarchyMutationActions.publishViewHierarchyMutation()");
}

} // namespace kestrelon
