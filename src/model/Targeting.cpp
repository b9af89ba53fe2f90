/*
 * Copies targeting and lifecycle rules between JSON and records without applying them. Conditions
 * nest two deep, as groups of `EvaluationCondition`, and both page targeting and lifecycle carry
 * them. Nearly all keys are required, so a rule set with a gap fails to decode instead of being
 * filled with defaults.
 */
#include "model/Targeting.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

EvaluationCondition EvaluationCondition::decode(const JsonReader& in) {
    // `op` stays plain text, so an operator this code does not know survives the round trip.
    return {
        .selector = in.required<QStringList>("selector"),
        .op = in.required<QString>("op"),
        .values = in.required<QStringList>("values"),
    };
}

QJsonObject EvaluationCondition::encode() const {
    return jsonObject({{"selector", selector}, {"op", op}, {"values", values}});
}

PageTargetingConfig::Config PageTargetingConfig::Config::decode(const JsonReader& in) {
    return {
        .isExclude = in.required<bool>("isExclude"),
        .matchType = in.required<MatchType>("matchType"),
        .url = in.required<QString>("url"),
    };
}

QJsonObject PageTargetingConfig::Config::encode() const {
    return jsonObject({{"isExclude", isExclude}, {"matchType", matchType}, {"url", url}});
}

PageTargetingConfig PageTargetingConfig::decode(const JsonReader& in) {
    // Both lists must be present, but either may be empty.
    return {.conditions = in.required<ConditionGroups>("conditions"), .configs = in.required<QList<Config>>("configs")};
}

QJsonObject PageTargetingConfig::encode() const {
    return jsonObject({{"conditions", conditions}, {"configs", configs}});
}

NudgeCooldownLimit NudgeCooldownLimit::decode(const JsonReader& in) {
    // Only `max` may be missing: an object with just a period decodes with no maximum, one with
    // just a maximum fails.
    return {.max = in.optional<qint64>("max"), .period = in.required<QString>("period")};
}

QJsonObject NudgeCooldownLimit::encode() const {
    return jsonObject({{"max", max}, {"period", period}});
}

NudgeLifecycleConfig NudgeLifecycleConfig::decode(const JsonReader& in) {
    // The false defaults of the struct serve records built in code; here a missing flag is an
    // error.
    return {
        .stopShowingIfCompleted = in.required<bool>("stopShowingIfCompleted"),
        .stopShowingIfDismissed = in.required<bool>("stopShowingIfDismissed"),
        .cooldownLimits = in.required<QList<NudgeCooldownLimit>>("cooldownLimits"),
        .conditions = in.required<ConditionGroups>("conditions"),
    };
}

QJsonObject NudgeLifecycleConfig::encode() const {
    return jsonObject({
        {"stopShowingIfCompleted", stopShowingIfCompleted},
        {"stopShowingIfDismissed", stopShowingIfDismissed},
        {"cooldownLimits", cooldownLimits},
        {"conditions", conditions},
    });
}

} // namespace kestrelon
