/*
 * Turns a goal from JSON into one of four structs and back. `AnyGoal::decode` looks at the "type"
 * first to choose the struct, which then reads the same object for itself, while encoding lets the
 * held case write itself.
 */
#include "model/Goal.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

PageVisitedGoal PageVisitedGoal::decode(const JsonReader& in) {
    return {.type = in.required<GoalType>("type"), .value = in.required<QString>("value")};
}

QJsonObject PageVisitedGoal::encode() const {
    return jsonObject({{"type", type}, {"value", value}});
}

ElementClickedGoal ElementClickedGoal::decode(const JsonReader& in) {
    return {.type = in.required<GoalType>("type"), .value = in.required<QString>("value")};
}

QJsonObject ElementClickedGoal::encode() const {
    return jsonObject({{"type", type}, {"value", value}});
}

CTAClickedGoal CTAClickedGoal::decode(const JsonReader& in) {
    return {.type = in.required<GoalType>("type")};
}

QJsonObject CTAClickedGoal::encode() const {
    return jsonObject({{"type", type}});
}

EventTrackedGoal EventTrackedGoal::decode(const JsonReader& in) {
    return {.type = in.required<GoalType>("type"), .event = in.required<QString>("event")};
}

QJsonObject EventTrackedGoal::encode() const {
    return jsonObject({{"type", type}, {"event", event}});
}

AnyGoal AnyGoal::decode(const JsonReader& in) {
    // A "type" that is missing or isn't a string yields no text from `toString()`, so it takes the
    // same path as an unfamiliar kind and raises no error.
    const GoalType type = fromRawValue<GoalType>(in.value()["type"].toString()).value_or(GoalType::unknown);
    // `unknown` is 4 while the alternatives of `Goal` are 0 to 3, so it has to leave before the
    // cast below.
    if (type == GoalType::unknown)
        return {};
    // For example, "cta_clicked" is case 2 and picks the third alternative, `CTAClickedGoal`.
    return {Goal::decodeCase<Goal>(static_cast<size_t>(type), in)};
}

QJsonValue AnyGoal::encode() const {
    return goal ? QJsonValue(goal->encodeCase()) : QJsonValue();
}

} // namespace kestrelon
