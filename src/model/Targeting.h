/*
 * Declares the rules on where and how often a nudge may show, as plain value types. Two trees
 * share `ConditionGroups`: page targeting adds screen rules to it, and lifecycle adds stop flags
 * and cooldown limits. Equality goes member by member, so lists with the same rules in another
 * order are not equal.
 */
#pragma once

#include "model/Record.h"

namespace kestrelon {

// Rules that only the engine evaluates. They are carried, shown by the debug tools and sent back unchanged.

struct EvaluationCondition {
    QStringList selector;
    QString op;
    QStringList values;

    static EvaluationCondition decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const EvaluationCondition&) const = default;
};

using ConditionGroups = QList<QList<EvaluationCondition>>;

enum class MatchType { contains, endsWith, exact, pattern, regex, simple, startsWith };
// Names pair with the enumerators by position: `simple` has index 5 in both lists. A new match
// type has to go in at the same place in each.
constexpr auto rawValues(MatchType) {
    return std::array{"contains", "endsWith", "exact", "pattern", "regex", "simple", "startsWith"};
}

struct PageTargetingConfig {
    // One screen rule.
    struct Config {
        bool isExclude = false;
        MatchType matchType = MatchType::contains;
        QString url;

        // Url "home" with `exact` gives "home-exact". `isExclude` plays no part, so an including
        // and an excluding rule for the same url and match type share an id.
        QString id() const { return url + '-' + rawValue(matchType); }

        static Config decode(const JsonReader& in);
        QJsonObject encode() const;
        bool operator==(const Config&) const = default;
    };

    ConditionGroups conditions;
    QList<Config> configs;

    // One rule for each of `urls`, without conditions.
    static PageTargetingConfig preview(const QStringList& urls, MatchType matchType, bool isExclude);

    static PageTargetingConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PageTargetingConfig&) const = default;
};

struct NudgeCooldownLimit {
    // Absent is kept apart from 0.
    std::optional<qint64> max;
    QString period;

    static NudgeCooldownLimit decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NudgeCooldownLimit&) const = default;
};

struct NudgeLifecycleConfig {
    bool stopShowingIfCompleted = false;
    bool stopShowingIfDismissed = false;
    QList<NudgeCooldownLimit> cooldownLimits;
    ConditionGroups conditions;

    static NudgeLifecycleConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NudgeLifecycleConfig&) const = default;
};

} // namespace kestrelon
