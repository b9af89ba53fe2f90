/*
 * Puts trigger and targeting configs into words for the debug rows. `triggerDescription` visits
 * the kind that the config holds, and overload resolution picks the matching `describe`, so a kind
 * without an overload does not compile. The other functions turn single conditions into text and
 * keep no state.
 */
#include "debug/checks/TriggerDescription.h"

namespace kestrelon {

namespace {

TriggerDescription describe(const SimpleTriggerConfig& trigger) {
    switch (trigger.type) {
    case SimpleNudgeTriggerType::smart_delay:
        return {"Smart delay", {}, "Waiting for user activity..."};
    case SimpleNudgeTriggerType::rage_click:
        return {"On rage click", {}, "Waiting for user rage click..."};
    case SimpleNudgeTriggerType::user_confusion:
        return {"On user confusion", {}, "Waiting for user confusion..."};
    case SimpleNudgeTriggerType::none:
        return {"None", {}, "No proactive trigger specified."};
    case SimpleNudgeTriggerType::immediately:
        // Leaves the switch for the return below, the one description without a waiting message.
        break;
    }
    return {"Immediately"};
}

TriggerDescription describe(const ElementAppearedTriggerConfig& trigger) {
    return {"When element is visible", trigger.data.selector, "Waiting for element to become visible..."};
}

TriggerDescription describe(const ElementClickedTriggerConfig& trigger) {
    return {"When element is tapped", trigger.data.selector, "Waiting for element to be tapped..."};
}

TriggerDescription describe(const EventTriggerConfig& trigger) {
    return {"On event tracked", trigger.data.event, "Waiting for event..."};
}

// "minute" and 2 give "2 min" and "Triggering after 2 minutes on screen"; "second" and 1 give "1
// sec" and "Triggering after 1 second on screen".
TriggerDescription describe(const AfterTimeTriggerConfig& trigger) {
    const auto& [unit, value] = trigger.data;
    const QString count = QString::number(value);
    return {"After time on screen", count + (unit == "minute" ? " min" : " sec"),
            QString("Triggering after %1 %2%3 on screen").arg(count, unit, value > 1 ? "s" : "")};
}

// `mid` stops at the end of the list, so a selector with fewer than three parts simply compares
// unequal. One that passes is never empty, which `eventPropertyText` relies on when it calls
// `last()`.
bool testsEventProperty(const EvaluationCondition& condition) {
    static const QStringList eventPropertyPathPrefix{"context", "data", "properties"};
    return condition.selector.mid(0, eventPropertyPathPrefix.size()) == eventPropertyPathPrefix;
}

QString matchText(MatchType type) {
    // In the order of `MatchType`.
    static constexpr std::array texts{"Screen contains",        "Screen ends with",     "Screen matches exactly",
                                      "Screen matches pattern", "Screen matches regex", "Screen matches",
                                      "Screen starts with"};
    // Stops the build when a match type is added without a text. It checks the count only, so a
    // change in the order of the enum must be repeated in the table by hand.
    static_assert(texts.size() == rawValues(MatchType()).size());
    return texts.at(static_cast<size_t>(type));
}

} // namespace

QString TriggerDescription::summaryText() const {
    return detail ? title + " · " + *detail : title;
}

TriggerDescription triggerDescription(const NudgeTriggerConfig& trigger) {
    return trigger.visit([](const auto& kind) { return describe(kind); });
}

// Walks all groups as one flat list and names each property by the last part of its selector. The
// selector context, data, properties, plan with the operator "is" and the values "pro" and "team"
// gives "plan is pro, team".
std::optional<QString> eventPropertyText(const NudgeTriggerConfig& trigger) {
    const auto* event = trigger.get<EventTriggerConfig>();
    if (!event)
        return std::nullopt;
    QStringList texts;
    for (const QList<EvaluationCondition>& group : event->conditions) {
        for (const EvaluationCondition& condition : group) {
            if (testsEventProperty(condition))
                texts.append(condition.selector.last() + ' ' + condition.op + ' ' + condition.values.join(", "));
        }
    }
    return texts.isEmpty() ? std::nullopt : std::optional(texts.join(" and "));
}

QString screenConditionText(const PageTargetingConfig::Config& config) {
    return matchText(config.matchType) + " \"" + config.url + '"';
}

QString temporarilyHideText(const PageTargetingConfig::Config& config) {
    // The sign tells exclusion from inclusion: an include rule that matches "home" exactly reads
    // "∋ Screen matches exactly home".
    return (config.isExclude ? "∌ " : "∋ ") + matchText(config.matchType) + ' ' + config.url;
}

} // namespace kestrelon
