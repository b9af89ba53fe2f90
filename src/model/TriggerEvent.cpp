/*
 * Converts the trigger records between JSON and structs. Each decode picks its members from a
 * JsonReader by key and states which are required and which may be missing; the encode beside it
 * lists the same keys again. The larger records name the smaller ones as member types, so an event
 * is built from its trigger, source and overrides. A key renamed in one half must be renamed in
 * the other, or a record no longer survives the round trip.
 */
#include "model/TriggerEvent.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// An event name may be missing, but the properties map is required even when it has nothing to
// hold.
TriggerData TriggerData::decode(const JsonReader& in) {
    return {.event = in.optional<QString>("event"), .properties = in.required<QMap<QString, AnyCodable>>("properties")};
}

QJsonObject TriggerData::encode() const {
    return jsonObject({{"event", event}, {"properties", properties}});
}

Trigger Trigger::decode(const JsonReader& in) {
    return {.type = in.required<TriggerType>("type"), .data = in.optional<TriggerData>("data")};
}

QJsonObject Trigger::encode() const {
    return jsonObject({{"type", type}, {"data", data}});
}

TriggerSourceProperties TriggerSourceProperties::decode(const JsonReader& in) {
    return {.triggerType = in.optional<TriggerType>("triggerType")};
}

QJsonObject TriggerSourceProperties::encode() const {
    return jsonObject({{"triggerType", triggerType}});
}

TriggerSource TriggerSource::decode(const JsonReader& in) {
    return {
        .type = in.required<TriggerSourceType>("type"),
        .properties = in.optional<TriggerSourceProperties>("properties"),
    };
}

QJsonObject TriggerSource::encode() const {
    return jsonObject({{"type", type}, {"properties", properties}});
}

TriggerEventOverrides TriggerEventOverrides::decode(const JsonReader& in) {
    return {.triggerFilters = in.optional<bool>("triggerFilters")};
}

QJsonObject TriggerEventOverrides::encode() const {
    return jsonObject({{"triggerFilters", triggerFilters}});
}

// Stricter than TriggerEventPayload: a recorded event needs its own type and a trigger, while the
// nudge id and overrides may be missing.
TriggerEvent TriggerEvent::decode(const JsonReader& in) {
    return {
        .type = in.required<QString>("type"),
        .nudgeId = in.optional<qint64>("nudgeId"),
        .trigger = in.required<Trigger>("trigger"),
        .source = in.required<TriggerSource>("source"),
        .overrides = in.optional<TriggerEventOverrides>("overrides"),
    };
}

QJsonObject TriggerEvent::encode() const {
    return jsonObject({
        {"type", type},
        {"nudgeId", nudgeId},
        {"trigger", trigger},
        {"source", source},
        {"overrides", overrides},
    });
}

// The source is the one required part here. A payload may come with a nudge id, a trigger, both or
// neither, so its reader must cope with each case.
TriggerEventPayload TriggerEventPayload::decode(const JsonReader& in) {
    return {
        .nudgeId = in.optional<qint64>("nudgeId"),
        .trigger = in.optional<Trigger>("trigger"),
        .source = in.required<TriggerSource>("source"),
        .overrides = in.optional<TriggerEventOverrides>("overrides"),
    };
}

QJsonObject TriggerEventPayload::encode() const {
    return jsonObject({{"nudgeId", nudgeId}, {"trigger", trigger}, {"source", source}, {"overrides", overrides}});
}

LastEvent LastEvent::decode(const JsonReader& in) {
    return {.type = in.required<QString>("type")};
}

QJsonObject LastEvent::encode() const {
    return jsonObject({{"type", type}});
}

} // namespace kestrelon
