/*
 * Explains whether the nudge's screen, anchor and trigger let it show. `triggerStatus` decides the
 * status, and `statusMessage` and `manualTriggerButton` both follow it: a warning names what
 * blocks the nudge, `info` names what it waits for and may offer to fire it. The rows below list
 * the configured conditions whatever the status, as long as there is a context.
 */
#include "debug/checks/CheckRow.h"
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/checks/StatusMessageView.h"
#include "debug/checks/TriggerDescription.h"

namespace kestrelon {

namespace {

// A step that cannot be found counts as a modal, which has no target.
FormFactor currentStepFormFactor(const SimulationContext& context) {
    // `value` returns a default step for an index outside the list, where `at` would assert.
    return context.simulatedNudge.steps.value(context.currentStepIndex).formFactor;
}

QString targetTitle(const SimulationContext& context) {
    return currentStepFormFactor(context).is<CardFormFactor>() ? "Embed target element" : "Pin target element";
}

// The pin's or tooltip's own selector comes first, then the form factor's anchor, and an empty
// text when neither is set.
QString targetSelector(const FormFactor& formFactor) {
    std::optional<ElementSelector> element;
    if (const auto* pin = formFactor.get<PinFormFactor>())
        element = pin->anchorSelector;
    else if (const auto* tooltip = formFactor.get<TooltipFormFactor>())
        element = tooltip->anchorSelector;
    return element && element->selector ? *element->selector : formFactor.anchor().value_or("");
}

// Call it only for a warning. The checks are those of `triggerStatus`, so once the first two have
// passed, the temporary hiding is the one cause left and needs no test. When several fail, only
// the first is told.
QString blockingReason(const SimulationContext& context) {
    if (!context.passesPageTargeting)
        return "Screen targeting failed";
    if (!context.passesPinnedElement)
        return targetTitle(context) + " not visible on this screen";
    return "Temporarily hidden";
}

Views conditionRows(const SimulationContext& context) {
    const Nudge& nudge = context.simulatedNudge;
    Views rows;
    const auto add = [&rows](const QString& title, const QString& value) {
        rows.emplace_back(DebugLabeledValueRow{title, value});
    };
    if (const std::optional<QString> properties = eventPropertyText(nudge.triggerConfig))
        add("Event Properties", *properties);

    // A copy, because the sort below reorders it.
    QList<PageTargetingConfig::Config> screens = nudge.pageTargeting.configs;
    // False sorts before true, so the includes come first, and a stable sort keeps the configured
    // order within each kind: exclude A, include B, include C become B, C, A.
    std::ranges::stable_sort(screens, {}, &PageTargetingConfig::Config::isExclude);
    if (screens.isEmpty())
        add("Screen Conditions", "On all screens");
    for (const auto& config : screens)
        add(config.isExclude ? "Exclude where" : "Include where", screenConditionText(config));
    for (const auto& config : nudge.temporarilyHideTargeting.configs)
        add("Temporarily hide if", temporarilyHideText(config));

    // A step without an anchor has no target to name, so it gets no row.
    if (context.isAnchorableStep)
        add(targetTitle(context), targetSelector(currentStepFormFactor(context)));
    return rows;
}

} // namespace

View TriggerView::body(const Environment&) const {
    const DebugStatus status = triggerStatus(simulationContext);
    const std::optional<Message> message = statusMessage(status);
    // Without a context the row describes a default trigger.
    const NudgeTriggerConfig trigger =
        simulationContext ? simulationContext->simulatedNudge.triggerConfig : NudgeTriggerConfig();
    return CheckRow("Trigger", status,
                    {message ? StatusMessageView{status, message->text, manualTriggerButton(status), message->isLoading}
                             : EmptyView(),
                     DebugLabeledValueRow{"Trigger", triggerDescription(trigger).summaryText()},
                     simulationContext ? Group(conditionRows(*simulationContext)) : EmptyView()});
}

std::optional<TriggerView::Message> TriggerView::statusMessage(DebugStatus status) const {
    if (!simulationContext)
        return std::nullopt;
    if (status == DebugStatus::warning)
        return Message{blockingReason(*simulationContext)};
    if (status != DebugStatus::info)
        return std::nullopt;
    // A trigger without a waiting message leaves the text empty and the spinner off.
    const auto waiting = triggerDescription(simulationContext->simulatedNudge.triggerConfig).waitingMessage;
    return Message{waiting.value_or(""), waiting.has_value()};
}

View TriggerView::manualTriggerButton(DebugStatus status) const {
    // `info` means that the screen and the anchor have passed, so the trigger is the only thing
    // left to fire.
    if (status != DebugStatus::info || !simulationContext)
        return EmptyView();
    const Nudge& nudge = simulationContext->simulatedNudge;
    // `bind_front` stores copies of the callback and the nudge, so the button's action does not
    // refer to this view or its context.
    if (nudge.triggerConfig.is<EventTriggerConfig>())
        return ActionButton{std::bind_front(onTriggerAnalyticsEvent, nudge), "bolt.fill", "Manually trigger event"};
    const auto* simple = nudge.triggerConfig.get<SimpleTriggerConfig>();
    // The other simple triggers depend on what the user does and get no button.
    if (simple && simple->type == SimpleNudgeTriggerType::none)
        return ActionButton{std::bind_front(onTriggerNone, nudge), "bolt.fill", "Manually trigger"};
    return EmptyView();
}

} // namespace kestrelon
