/*
 * Decodes a trigger by looking at its `type` first: the simple types share one record, and four
 * others each have a record with its own data. The chosen record then reads the whole object
 * again, `type` included, which is why encoding needs no tag added. How strictly `conditions` is
 * read differs from record to record.
 */
#include "model/TriggerConfig.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// Missing `conditions` become an empty list, so the two cannot be told apart afterwards.
SimpleTriggerConfig SimpleTriggerConfig::decode(const JsonReader& in) {
    return {
        .type = in.required<SimpleNudgeTriggerType>("type"),
        .conditions = in.defaulted("conditions", ConditionGroups()),
        .data = in.optional<AnyCodable>("data"),
    };
}

QJsonObject SimpleTriggerConfig::encode() const {
    return jsonObject({{"type", type}, {"conditions", conditions}, {"data", data}});
}

ElementAppearedData ElementAppearedData::decode(const JsonReader& in) {
    return {.selector = in.required<QString>("selector")};
}

QJsonObject ElementAppearedData::encode() const {
    return jsonObject({{"selector", selector}});
}

// `type` is kept as text and not checked here; `NudgeTriggerConfig::decode` has matched it before
// it picks this record.
ElementAppearedTriggerConfig ElementAppearedTriggerConfig::decode(const JsonReader& in) {
    return {
        .type = in.required<QString>("type"),
        .data = in.required<ElementAppearedData>("data"),
        .conditions = in.required<ConditionGroups>("conditions"),
    };
}

QJsonObject ElementAppearedTriggerConfig::encode() const {
    return jsonObject({{"type", type}, {"data", data}, {"conditions", conditions}});
}

// Missing `conditions` stay absent here, distinct from an empty list.
ElementClickedTriggerConfig ElementClickedTriggerConfig::decode(const JsonReader& in) {
    return {
        .type = in.required<QString>("type"),
        .data = in.required<ElementClickedData>("data"),
        .conditions = in.optional<ConditionGroups>("conditions"),
    };
}

QJsonObject ElementClickedTriggerConfig::encode() const {
    return jsonObject({{"type", type}, {"data", data}, {"conditions", conditions}});
}

EventData EventData::decode(const JsonReader& in) {
    return {.event = in.required<QString>("event")};
}

QJsonObject EventData::encode() const {
    return jsonObject({{"event", event}});
}

// `conditions` is required here: an empty list passes, a missing key fails.
EventTriggerConfig EventTriggerConfig::decode(const JsonReader& in) {
    return {
        .type = in.required<QString>("type"),
        .data = in.required<EventData>("data"),
        .conditions = in.required<ConditionGroups>("conditions"),
    };
}

QJsonObject EventTriggerConfig::encode() const {
    return jsonObject({{"type", type}, {"data", data}, {"conditions", conditions}});
}

// The unit is carried as text, and the value is not scaled by it.
AfterTimeData AfterTimeData::decode(const JsonReader& in) {
    return {.unit = in.required<QString>("unit"), .value = in.required<qint64>("value")};
}

QJsonObject AfterTimeData::encode() const {
    return jsonObject({{"unit", unit}, {"value", value}});
}

AfterTimeTriggerConfig AfterTimeTriggerConfig::decode(const JsonReader& in) {
    return {
        .type = in.required<QString>("type"),
        .data = in.required<AfterTimeData>("data"),
        .conditions = in.required<ConditionGroups>("conditions"),
    };
}

QJsonObject AfterTimeTriggerConfig::encode() const {
    return jsonObject({{"type", type}, {"data", data}, {"conditions", conditions}});
}

NudgeTriggerConfig NudgeTriggerConfig::decode(const JsonReader& in) {
    const auto type = in.required<QString>("type");
    if (fromRawValue<SimpleNudgeTriggerType>(type))
        return in.as<SimpleTriggerConfig>();
    // In the order of the cases after the simple one.
    static const QStringList typesWithData{"element_appeared", "element_clicked", "analytics_event", "after_time"};
    const qsizetype index = typesWithData.indexOf(type);
    // Without this check the -1 of an unknown type would wrap to case 0 below and be decoded as a
    // simple trigger.
    if (index < 0)
        in.fail("type", "Unknown trigger type");
    // Adding 1 skips the simple case: "analytics_event" is at 2 and gives case 3, the event
    // record. A new type with data needs the matching place both in the list and among the union's
    // cases.
    return decodeCase<NudgeTriggerConfig>(static_cast<size_t>(index) + 1, in);
}

QJsonObject NudgeTriggerConfig::encode() const {
    return encodeCase();
}

} // namespace kestrelon
