/*
 * Shows whether the nudge's limits hold it back. `body` takes one status from `limitStatus` and
 * uses it for both the row and `statusMessage`, so the heading and the box agree. The rules below
 * come from the nudge's lifecycle config and do not depend on the status.
 */
#include "debug/checks/CheckRow.h"
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/checks/StatusMessageView.h"

namespace kestrelon {

namespace {

DebugLabeledValueRow stopRulesRow(const NudgeLifecycleConfig& lifecycle) {
    if (lifecycle.stopShowingIfCompleted && lifecycle.stopShowingIfDismissed)
        return {"Limits", "Stop showing when completed or dismissed"};
    if (lifecycle.stopShowingIfCompleted)
        return {"Limit", "Stop showing when completed"};
    return {"Limit", lifecycle.stopShowingIfDismissed ? "Stop showing when dismissed" : "No limits"};
}

// Only the first limit is told.
View cooldownRow(const NudgeLifecycleConfig& lifecycle) {
    // An empty list yields a default limit, so the one test of `max` covers both no limit and a
    // limit without a number.
    const NudgeCooldownLimit limit = lifecycle.cooldownLimits.value(0);
    if (!limit.max)
        return EmptyView();
    // A max of 1 per "day" reads "Show a max of 1 time per day", a max of 3 "3 times per day".
    return DebugLabeledValueRow{"Cooldown",
                                QString("Show a max of %1 time%2 per %3")
                                    .arg(QString::number(*limit.max), *limit.max > 1 ? "s" : "", limit.period)};
}

} // namespace

View LimitView::body(const Environment&) const {
    const DebugStatus status = limitStatus(simulationContext, isNudgeRendering);
    const std::optional<QString> message = statusMessage(status);
    const NudgeLifecycleConfig lifecycle =
        simulationContext ? simulationContext->simulatedNudge.lifecycleConfig : NudgeLifecycleConfig();
    const ActionButton reset{restartAction, "arrow.uturn.backward", "Reset User History"};
    return CheckRow("Limits", status,
                    {message ? StatusMessageView{status, *message, reset} : EmptyView(), stopRulesRow(lifecycle),
                     cooldownRow(lifecycle)});
}

// A warning means that the cooldown or the snooze failed. The snooze is told first: when both
// failed, the text is "User has snoozed this".
std::optional<QString> LimitView::statusMessage(DebugStatus status) const {
    if (status != DebugStatus::warning || !simulationContext)
        return std::nullopt;
    return simulationContext->passesSnoozedConditions ? "User has already interacted with this"
                                                      : "User has snoozed this";
}

} // namespace kestrelon
