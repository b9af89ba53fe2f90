/*
 * Converts conditional rules between JSON and records. A rule reads its own operator, operand and
 * action first and then the optional "v2" object, which in turn reads a list of conditions and its
 * actions. Each `encode` uses the same JSON names as the matching `decode`, so a renamed key has
 * to change in both.
 */
#include "model/ConditionalAction.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// The JSON names "operator" and "type" become `conditionOperator` and `kind`, and `encode` maps
// them back.
NudgeConditionalActionCondition NudgeConditionalActionCondition::decode(const JsonReader& in) {
    return {
        .field = in.required<QString>("field"),
        .conditionOperator = in.required<NudgeConditionalConditionOperator>("operator"),
        .operand = in.required<AnyCodable>("operand"),
        .kind = in.required<NudgeConditionalConditionKind>("type"),
    };
}

QJsonObject NudgeConditionalActionCondition::encode() const {
    return jsonObject({{"field", field}, {"operator", conditionOperator}, {"operand", operand}, {"type", kind}});
}

NudgeConditionalActionV2 NudgeConditionalActionV2::decode(const JsonReader& in) {
    // Designated initializers must follow the declaration order of the members, and they are
    // evaluated in that order. "action" is required even when "actions" is present. Without
    // "logic" the conditions are joined by `and_`, which `encode` then writes out.
    return {
        .conditions = in.required<QList<NudgeConditionalActionCondition>>("conditions"),
        .action = in.required<Action>("action"),
        .logic = in.defaulted("logic", NudgeConditionalActionLogic::and_),
        .actions = in.optional<ActionSequence>("actions"),
        .evaluationConditions = in.optional<ConditionGroups>("evaluationConditions"),
    };
}

QJsonObject NudgeConditionalActionV2::encode() const {
    return jsonObject({
        {"conditions", conditions},
        {"action", action},
        {"logic", logic},
        {"actions", actions},
        {"evaluationConditions", evaluationConditions},
    });
}

NudgeConditionalAction NudgeConditionalAction::decode(const JsonReader& in) {
    // "operator", "operand" and "action" stay required when "v2" is given, so a rule cannot
    // consist of "v2" alone.
    return {
        .operator_ = in.required<OperatorType>("operator"),
        .operand = in.required<AnyCodable>("operand"),
        .action = in.required<Action>("action"),
        .v2 = in.optional<NudgeConditionalActionV2>("v2"),
    };
}

QJsonObject NudgeConditionalAction::encode() const {
    return jsonObject({{"operator", operator_}, {"operand", operand}, {"action", action}, {"v2", v2}});
}

} // namespace kestrelon
