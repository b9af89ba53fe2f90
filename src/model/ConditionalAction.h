/*
 * Holds the rules that pick an action from a survey answer or a user property. A
 * `NudgeConditionalAction` carries a single comparison, and optionally a
 * `NudgeConditionalActionV2` with several conditions joined by one logic. The records only store
 * and convert these values and evaluate nothing.
 */
#pragma once

#include "model/Action.h"
#include "model/Targeting.h"

namespace kestrelon {

// Actions that apply when a condition on answers or user properties holds. The engine decides which one does.

enum class OperatorType { eq, neq, gt, lt };
constexpr auto rawValues(OperatorType) {
    return std::array{"eq", "neq", "gt", "lt"};
}

// Wider than `OperatorType`: "gte", "lte", "contains" and "does_not_contain" can be used in a
// condition but not in a rule's own comparison.
enum class NudgeConditionalConditionOperator { eq, neq, gt, lt, gte, lte, contains, does_not_contain };
constexpr auto rawValues(NudgeConditionalConditionOperator) {
    return std::array{"eq", "neq", "gt", "lt", "gte", "lte", "contains", "does_not_contain"};
}

enum class NudgeConditionalConditionKind { survey_response, user_property };
constexpr auto rawValues(NudgeConditionalConditionKind) {
    return std::array{"survey_response", "user_property"};
}

// The trailing underscores are needed because `and` and `or` are operator tokens in C++. The JSON
// texts have none.
enum class NudgeConditionalActionLogic { and_, or_ };
constexpr auto rawValues(NudgeConditionalActionLogic) {
    return std::array{"and", "or"};
}

struct NudgeConditionalActionCondition {
    QString field;
    NudgeConditionalConditionOperator conditionOperator = NudgeConditionalConditionOperator::eq;
    AnyCodable operand;
    NudgeConditionalConditionKind kind = NudgeConditionalConditionKind::survey_response;

    static NudgeConditionalActionCondition decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NudgeConditionalActionCondition&) const = default;
};

struct NudgeConditionalActionV2 {
    QList<NudgeConditionalActionCondition> conditions;
    Action action;
    NudgeConditionalActionLogic logic = NudgeConditionalActionLogic::and_;
    // A sequence by type, unlike `ButtonMeta::actions`, which may hold any kind of `Action`.
    std::optional<ActionSequence> actions;
    std::optional<ConditionGroups> evaluationConditions;

    static NudgeConditionalActionV2 decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NudgeConditionalActionV2&) const = default;
};

struct NudgeConditionalAction {
    OperatorType operator_ = OperatorType::eq;
    AnyCodable operand;
    Action action;
    std::optional<NudgeConditionalActionV2> v2;

    static NudgeConditionalAction decode(const JsonReader& in);
    QJsonObject encode() const;
    // Compares every member, so a new field takes part without a change here. If its type has no
    // `==`, this operator becomes deleted.
    bool operator==(const NudgeConditionalAction&) const = default;
};

using ConditionalActions = QList<NudgeConditionalAction>;

} // namespace kestrelon
