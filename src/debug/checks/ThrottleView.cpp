/*
 * Shows whether a throttle holds the nudge back and lets the tester switch throttles off. The
 * switch writes through a binding to `ThrottleViewModel`, which flips the engine's flag, and the
 * engine's reports come back through `syncBypass`. The status is worked out from the model's flag,
 * while the limit text comes from the context the view was given.
 */
#include "debug/DebugEngagement.h"
#include "debug/checks/CheckRow.h"
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/checks/StatusMessageView.h"
#include "platform/Localization.h"
#include "theme/Palette.h"
#include "ui/Ui.h"
#include "views/shared/TooltipBubble.h"

namespace kestrelon {

namespace {

// The engine can only be told to flip its flag, so the switch must start from the engine's latest word and follow it.
// The sheet's own context is as old as the sheet, and would leave the two opposite.
class ThrottleViewModel {
public:
    // The members are initialised in the order of their declaration. The subscription must stay
    // last, so that the flag its observer writes to exists before it and is destroyed after it.
    explicit ThrottleViewModel(DebugEngagement& engagement)
        : engagement_(engagement),
          reports_(engagement.simulation().observe([this](const SimulationState& state) { syncBypass(state); })) {
        // Takes over the current state, so the flag is right before any report arrives.
        syncBypass(engagement.simulation().peek());
    }

    bool bypassCustomThrottles() const { return bypassCustomThrottles_.get(); }

    // The engine is not told `isOn`, so the call is right only when `isOn` is the opposite of the
    // engine's flag: from false, `isOn` = true brings both to true. Setting the flag here moves
    // the switch without waiting for a report.
    void toggleBypassCustomThrottles(bool isOn) {
        bypassCustomThrottles_.set(isOn);
        engagement_.toggleBypassCustomThrottles();
    }

private:
    void syncBypass(const SimulationState& state) {
        // A state without a context counts as not bypassed.
        bypassCustomThrottles_.set(state.context && state.context->bypassCustomThrottles);
    }

    DebugEngagement& engagement_;
    Published<bool> bypassCustomThrottles_;
    Subscription reports_;
};

View bypassSwitch(const Binding<bool>& isOn, const Binding<bool>& showTooltip) {
    const View info = Button([showTooltip] { showTooltip.set(!*showTooltip); },
                             Symbol("info.circle").frame({.width = 20, .height = 20}))
                          .accessibilityLabel(localized("More information"));
    const View label =
        HStack({LocalizedText("Ignore limits"), info}).font(TextStyle::footnote).foregroundColor(Palette::debugSlate);
    const View tooltip = TooltipBubble(*showTooltip, "Throttle limits won't be enforced while testing",
                                       Palette::debugWhite, Palette::debugNavy, 14);
    // As an overlay, the tooltip takes no room in the row and does not shift the switch when it
    // appears.
    return Toggle(isOn, label).overlay(ZStack({tooltip}), Alignment::top);
}

} // namespace

View ThrottleView::body(const Environment& env) const {
    // The model is a state object, so that its flag and subscription last beyond one call of
    // `body`.
    const auto model = env.stateObject([this] { return std::make_shared<ThrottleViewModel>(engagement); });
    const Binding<bool> showTooltip = env.state(false);
    const Callback dismissTooltip = [showTooltip] { showTooltip.set(false); };
    // Both lambdas share ownership of the model, so it lives as long as the binding does.
    const Binding<bool> bypass([model] { return model->bypassCustomThrottles(); },
                               [model, dismissTooltip](bool isOn) {
                                   dismissTooltip();
                                   model->toggleBypassCustomThrottles(isOn);
                               });
    // Reading the binding lets the switch act at once: with a failed throttle and the bypass
    // turned on, the status goes from warning to success and the box disappears.
    const DebugStatus status = throttleStatus(simulationContext, isNudgeRendering, *bypass);
    return CheckRow("Throttle", status,
                    {status == DebugStatus::warning ? StatusMessageView{status, "Throttle limit reached"} : EmptyView(),
                     DebugLabeledValueRow{"Throttle", throttleLimitText()},
                     bypassSwitch(bypass, showTooltip).onDisappear(dismissTooltip)})
        .onTapGesture(dismissTooltip);
}

// Only the limit for the nudge's own kind is read. For a guide with a max of 2 and the period
// "day" the text is "2 Guides per day". A missing max counts as 1.
QString ThrottleView::throttleLimitText() const {
    if (!simulationContext)
        return "No limit";
    const bool isSurvey = simulationContext->simulatedNudge.type == NudgeType::survey;
    const auto& limit = isSurvey ? simulationContext->surveyThrottleLimit : simulationContext->guideThrottleLimit;
    // Only an explicit true counts as enabled.
    if (!limit || limit->enabled != true)
        return "No limit";
    return QString("%1 %2 per %3")
        .arg(QString::number(limit->max.value_or(1)), isSurvey ? "Surveys" : "Guides",
             limit->period.value_or("unknown"));
}

} // namespace kestrelon
