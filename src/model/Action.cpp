/*
 * Converts the actions of a nudge between JSON and typed records. Action::decode reads the "type"
 * field and uses it to choose the record, whose own decode then reads the same object again for
 * its fields; encoding goes the opposite way through the record held. Sequences contain further
 * actions, so decoding is recursive, and a depth limit bounds it.
 */
#include "model/Action.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

namespace {

// Far beyond any real nudge, and far short of what the engine thread's stack holds.
constexpr int maxJsonDepth = 64;

} // namespace

// The type kept is the one in the JSON and is not compared with Kind here; Action::decode chooses
// the record by that same field.
template <ActionType Kind>
PlainAction<Kind> PlainAction<Kind>::decode(const JsonReader& in) {
    return {.type = in.required<ActionType>("type")};
}

template <ActionType Kind>
QJsonObject PlainAction<Kind>::encode() const {
    return jsonObject({{"type", type}});
}

// The template bodies are visible in this file alone, so a kind used elsewhere needs its
// instantiation here, or the program does not link.
template struct PlainAction<ActionType::noAction>;
template struct PlainAction<ActionType::dismiss>;
template struct PlainAction<ActionType::complete>;
template struct PlainAction<ActionType::useConditionalLogic>;
template struct PlainAction<ActionType::stepBack>;
template struct PlainAction<ActionType::stepForward>;
template struct PlainAction<ActionType::stayOnStep>;

template <ActionType Kind, class Value>
ValueAction<Kind, Value> ValueAction<Kind, Value>::decode(const JsonReader& in) {
    return {.type = in.required<ActionType>("type"), .value = in.required<Value>("value")};
}

template <ActionType Kind, class Value>
QJsonObject ValueAction<Kind, Value>::encode() const {
    return jsonObject({{"type", type}, {"value", value}});
}

// The second argument fixes the JSON type of "value": text for click and callback, a whole number
// for nudge and goToStep.
template struct ValueAction<ActionType::click, QString>;
template struct ValueAction<ActionType::callback, QString>;
template struct ValueAction<ActionType::nudge, qint64>;
template struct ValueAction<ActionType::goToStep, qint64>;

LinkActionMeta LinkActionMeta::decode(const JsonReader& in) {
    return {.command = in.optional<QString>("command")};
}

QJsonObject LinkActionMeta::encode() const {
    return jsonObject({{"command", command}});
}

// Leaves out the type. A link with neither operation nor meta reads "LinkAction(value: x,
// operation: nil, meta: nil)", while a meta without a command shows as "LinkActionMeta(command:
// nil)".
QString LinkAction::debugDescription() const {
    const QString metaText = meta ? QString("LinkActionMeta(command: %1)").arg(meta->command.value_or("nil")) : "nil";
    // One call of arg with all three texts replaces the markers in a single pass, so a "%2" inside
    // a link's value is left as it is.
    return QString("LinkAction(value: %1, operation: %2, meta: %3)")
        .arg(value, operation ? rawValue(*operation) : "nil", metaText);
}

LinkAction LinkAction::decode(const JsonReader& in) {
    return {
        .type = in.required<ActionType>("type"),
        .value = in.required<QString>("value"),
        .operation = in.optional<LinkOperation>("operation"),
        .meta = in.optional<LinkActionMeta>("meta"),
    };
}

QJsonObject LinkAction::encode() const {
    return jsonObject({{"type", type}, {"value", value}, {"operation", operation}, {"meta", meta}});
}

OpenChatActionMeta OpenChatActionMeta::decode(const JsonReader& in) {
    return {.type = in.required<OpenChatActionType>("type")};
}

QJsonObject OpenChatActionMeta::encode() const {
    return jsonObject({{"type", type}});
}

OpenChatAction OpenChatAction::decode(const JsonReader& in) {
    // Unlike the meta of a link, this one is required. Its "type" is an OpenChatActionType,
    // separate from the action's own.
    return {.type = in.required<ActionType>("type"), .meta = in.required<OpenChatActionMeta>("meta")};
}

QJsonObject OpenChatAction::encode() const {
    return jsonObject({{"type", type}, {"meta", meta}});
}

// The interval and the value are optional independently of each other, so a record may hold either
// one without the other.
SnoozeAction SnoozeAction::decode(const JsonReader& in) {
    return {
        .type = in.required<ActionType>("type"),
        .interval = in.optional<SnoozeInterval>("interval"),
        .value = in.optional<qint64>("value"),
    };
}

QJsonObject SnoozeAction::encode() const {
    return jsonObject({{"type", type}, {"interval", interval}, {"value", value}});
}

AppReviewAction AppReviewAction::decode(const JsonReader& in) {
    return {.type = in.required<ActionType>("type"), .appStoreId = in.optional<QString>("appStoreId")};
}

QJsonObject AppReviewAction::encode() const {
    return jsonObject({{"type", type}, {"appStoreId", appStoreId}});
}

ActionType Action::type() const {
    return visit([](const auto& record) { return record.type; });
}

Action Action::decode(const JsonReader& in) {
    // Checked on entry, before anything is decoded, so that each level of a nested sequence passes
    // it: depth 64 is accepted and 65 is refused.
    if (in.depth() > maxJsonDepth)
        in.fail("Action sequences are nested too deeply");
    const auto type = in.required<ActionType>("type");
    if (type == ActionType::unknown)
        in.fail("type", "Unknown action type");
    // The number of the type is the index of the case, so the order of ActionType and that of
    // Action's cases must agree. That is why `unknown` is turned away first.
    return decodeCase<Action>(static_cast<size_t>(type), in);
}

QJsonObject Action::encode() const {
    return encodeCase();
}

ActionSequence ActionSequence::decode(const JsonReader& in) {
    return {
        .type = in.defaulted("type", ActionType::actionSequence),
        .navigation = in.required<Action>("navigation"),
        .effects = in.required<QList<Action>>("effects"),
    };
}

QJsonObject ActionSequence::encode() const {
    return jsonObject({{"type", type}, {"navigation", navigation}, {"effects", effects}});
}

// Effects are compared in order, so the same effects in another order make a different sequence.
bool ActionSequence::operator==(const ActionSequence& other) const = default;

} // namespace kestrelon
