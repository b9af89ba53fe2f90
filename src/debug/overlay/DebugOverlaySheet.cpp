// The debug toolbar: presenting the sheet, and doing what it asks for.

#include "debug/overlay/DebugOverlayViewController.h"

#include "debug/DebugEngagement.h"
#include "debug/menu/DebugMenuView.h"
#include "debug/shared/DebugSheetPresentationDelegate.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"

namespace kestrelon {

// Opens a sheet for the state at this moment: a full preview menu when there is a context, or else
// a menu that holds the engagement alone.
void DebugOverlayViewController::presentDebugMenu() {
    // An earlier sheet may have stayed behind in another window.
    removeSheet();
    const std::optional<SimulationContext>& context = kestrelonEngagement_.simulation().peek().context;
    // Replacing the delegate drops the way to the previous sheet, which is why removeSheet has to
    // run first.
    debugSheetPresentationDelegate_ = std::make_shared<DebugSheetPresentationDelegate>();
    debugSheetPresentationDelegate_->present(*view(),
                                             context ? previewMenu(*context) : DebugMenuView{kestrelonEngagement_});
}

// The callbacks may hold `this`: the sheet goes with the controller.
DebugMenuView DebugOverlayViewController::previewMenu(const SimulationContext& context) {
    // The nudge and its step are taken together, so that the step index belongs to the nudge it is
    // shown with.
    const auto [nudge, stepIndex] = currentNudgeAndStep(context);
    return {.kestrelonEngagement = kestrelonEngagement_,
            .activeNudge = nudge,
            .stepIndex = stepIndex,
            .simulationContext = context,
            .onClose = [this](bool restart) { finishPreview(restart); },
            .onTriggerAnalyticsEvent = [this](const Nudge& target) { handleTriggerAnalyticsEvent(target); },
            .onTriggerNone = [this](const Nudge& target) { handleTriggerNone(target); },
            .onPinRepositionToggleChanged = [this](bool isOn) { setRepositionsPins(isOn); }};
}

std::pair<Nudge, qint64> DebugOverlayViewController::currentNudgeAndStep(const SimulationContext& context) const {
    // A controller on screen knows the current step better than the context does. If it is at
    // index 2 while the context still says 0, the menu gets 2; with no controller the context's
    // own values are used.
    if (const auto* shown = kestrelonEngagement_.windowManager().nudgeViewController(context.simulatedNudge.variantId))
        return {shown->nudge(), shown->stepIndex()};
    return {context.simulatedNudge, context.currentStepIndex};
}

void DebugOverlayViewController::finishPreview(bool restart) {
    // Either member function fits the action's signature, as std::function calls it on the
    // engagement passed in.
    afterDismissingSheet(restart ? &DebugEngagement::restartDebugSession : &DebugEngagement::stopDebugSession);
}

void DebugOverlayViewController::handleTriggerAnalyticsEvent(const Nudge& nudge) {
    const auto* trigger = nudge.triggerConfig.get<EventTriggerConfig>();
    // A nudge with another kind of trigger has no event to send, so nothing happens and the sheet
    // stays open.
    if (!trigger)
        return;
    TriggerEventPayload payload;
    payload.trigger = {TriggerType::analyticsEvent, TriggerData{trigger->data.event, {}}};
    payload.source = {TriggerSourceType::trigger, TriggerSourceProperties{TriggerType::analyticsEvent}};
    payload.overrides = {.triggerFilters = true};
    // The nudge and payload are captured by value because the action runs after this method has
    // returned and its arguments may be gone.
    afterDismissingSheet([nudge, payload](auto& engagement) { engagement.sendDirectedTrigger(nudge, payload); });
}

void DebugOverlayViewController::handleTriggerNone(const Nudge& nudge) {
    TriggerEventPayload payload;
    // The source is marked as debug, and no trigger is filled in because no event is being
    // imitated here.
    payload.source.type = TriggerSourceType::debug;
    afterDismissingSheet([nudge, payload](auto& engagement) { engagement.forceTriggerSingleNudge(nudge, payload); });
}

void DebugOverlayViewController::afterDismissingSheet(const std::function<void(DebugEngagement&)>& action) {
    // The action waits for the dismissal to call back. The controller may be destroyed in the
    // meantime, which clears the QPointer, and the action is then dropped. A sheet must have been
    // presented before this is called; the callers are reached through the callbacks of the sheet
    // itself.
    debugSheetPresentationDelegate_->presentedDebugSheet->dismiss([self = QPointer(this), action] {
        if (self)
            action(self->kestrelonEngagement_);
    });
}

// A sheet is deleted later, when the SDK may have gone: its views must go now.
void DebugOverlayViewController::removeSheet() {
    // There is no delegate until the first sheet is presented, and the destructor comes here as
    // well.
    if (!debugSheetPresentationDelegate_)
        return;
    // The QPointer is null if the sheet has already been deleted, and then there is nothing to
    // take down.
    if (const QPointer<Sheet> sheet = debugSheetPresentationDelegate_->presentedDebugSheet) {
        sheet->takeDown();
        // The empty root view replaces the menu, whose callbacks hold this controller.
        sheet->setRootView({});
    }
}

} // namespace kestrelon
