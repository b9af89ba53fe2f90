#include "sdk/KestrelonEngagementImpl.h"

#include "platform/MainQueue.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"
#include "sdk/CallTrace.h"
#include "sdk/Snippet.h"

namespace kestrelon {

void KestrelonEngagementImpl::testUserStateLoaded(bool isTestUser) {
    isTestUser_ = isTestUser;
    if (isTestUser)
        showDebugBrowseOverlayForTestUser();
    else
        hideDebugBrowseOverlayForTestUser();
}

void KestrelonEngagementImpl::showDebugBrowseOverlayForTestUser() {
    traceCall("showDebugBrowseOverlayForTestUser()");
    isShowingDebugOverlayForTestUser_ = true;
    MainQueue::post(whileHeld([this] { showDebugToolbar(); }));
    post("(async () => {\n  await globalThis.nudgeActions.startDebugSessionBrowse();\n})()", [](const auto& error) {
        if (error)
            logger()->warn("startDebugSessionBrowse failed: " + *error);
    });
}

void KestrelonEngagementImpl::hideDebugBrowseOverlayForTestUser() {
    if (!isShowingDebugOverlayForTestUser_.exchange(false))
        return;
    traceCall("hideDebugBrowseOverlayForTestUser()");
    MainQueue::post(whileHeld([this] { hideDebugToolbar(); }));
    stopDebugSession();
}

void KestrelonEngagementImpl::showDebugToolbar() {
    if (!isReleased_)
        windowManager().showDebugToolbar();
}

void KestrelonEngagementImpl::hideDebugToolbar() {
    if (!isReleased_)
        windowManager().hideDebugToolbar();
}

void KestrelonEngagementImpl::_startNudgeDebug(qint64 variantId) {
    traceCall("_startNudgeDebug(variantId=%1)", variantId);
    MainQueue::runOrPost(whileHeld([this, variantId] {
        if (auto* controller = windowManager().nudgeViewController(variantId); controller && controller->markerView())
            controller->retire();
    }));
    logger()->debug(formatted("Starting nudge debug session with variant ID: %1", variantId));
    evaluate(formatted("window.engagement._startNudgeDebug({ nudge: { variantId: %1 } })", variantId));
}

void KestrelonEngagementImpl::stopDebugSession() {
    traceInternalCall("stopDebugSession()");
    evaluate("globalThis.nudgeActions.stopDebugSession()");
}

void KestrelonEngagementImpl::restartDebugSession() {
    traceInternalCall("restartDebugSession()");
    simulation_.set({});
    evaluate("globalThis.nudgeActions.restartDebugSession()");
}

void KestrelonEngagementImpl::forceTriggerSingleNudge(const Nudge& nudge,
                                                      const TriggerEventPayload& triggerEventPayload) {
    traceInternalCall("forceTriggerSingleNudge(nudge=%1, triggerEventPayload=%2)", nudge, triggerEventPayload);
    evaluate(callSnippet("globalThis.nudgeActions.forceTriggerSingleNudge", nudge, triggerEventPayload));
}

void KestrelonEngagementImpl::sendDirectedTrigger(const Nudge& nudge, const TriggerEventPayload& triggerEventPayload) {
    traceInternalCall("sendDirectedTrigger(nudge=%1, triggerEventPayload=%2)", nudge, triggerEventPayload);
    evaluate(callSnippet("globalThis.nudgeActions.sendDirectedTrigger", nudge, triggerEventPayload));
}

void KestrelonEngagementImpl::toggleBypassCustomThrottles() {
    traceInternalCall("toggleBypassCustomThrottles()");
    evaluate("globalThis.nudgeActions.toggleBypassCustomThrottles()");
}

void KestrelonEngagementImpl::updateSimulationContext(const std::optional<SimulationContext>& context,
                                                      const std::optional<QString>& errorMessage) {
    const auto loadState = errorMessage ? SimulationContextLoadState::failed : SimulationContextLoadState::pending;
    logger()->log("Updating debug overlay button color");
    simulation_.publish({context, loadState, errorMessage});
}

} // namespace kestrelon
