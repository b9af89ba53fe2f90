/*
 * Describes when a nudge is shown, as a choice between five structs that each turn from and into
 * JSON by their own decode and encode. NudgeTriggerConfig wraps that choice in OneOf, so code that
 * holds it must find out which struct is inside. The structs have the same outline, a type beside
 * its data and conditions, and compare member by member.
 */
#pragma once

#include "model/Targeting.h"

namespace kestrelon {

// The trigger kinds that need no data.
enum class SimpleNudgeTriggerType { immediately, smart_delay, rage_click, user_confusion, none };
// The texts stand in the order of the enumerators, so smart_delay is at index 1 in both lists. A
// new kind needs its text at the same position. The argument has no name because only its type
// matters, to pick the overload.
constexpr auto rawValues(SimpleNudgeTriggerType) {
    return std::array{"immediately", "smart_delay", "rage_click", "user_confusion", "none"};
}

struct SimpleTriggerConfig {
    SimpleNudgeTriggerType type = SimpleNudgeTriggerType::immediately;
    ConditionGroups conditions;
    std::optional<AnyCodable> data;

    static SimpleTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SimpleTriggerConfig&) const = default;
};

struct ElementAppearedData {
    QString selector;

    static ElementAppearedData decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ElementAppearedData&) const = default;
};

struct ElementAppearedTriggerConfig {
    QString type = "element_appeared";
    ElementAppearedData data;
    ConditionGroups conditions;

    static ElementAppearedTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ElementAppearedTriggerConfig&) const = default;
};

using ElementClickedData = ElementAppearedData;

struct ElementClickedTriggerConfig {
    QString type = "element_clicked";
    ElementClickedData data;
    // Optional here, while the sibling configs hold plain ConditionGroups, so test for presence
    // before use. Absent conditions and present but empty ones compare as unequal.
    std::optional<ConditionGroups> conditions;

    static ElementClickedTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ElementClickedTriggerConfig&) const = default;
};

struct EventData {
    QString event;

    static EventData decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const EventData&) const = default;
};

struct EventTriggerConfig {
    QString type = "analytics_event";
    EventData data;
    ConditionGroups conditions;

    static EventTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const EventTriggerConfig&) const = default;
};

struct AfterTimeData {
    QString unit;
    // Has no meaning without the unit. Equality compares the two as they stand, so one span
    // written in two units counts as two different values.
    qint64 value = 0;

    static AfterTimeData decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const AfterTimeData&) const = default;
};

struct AfterTimeTriggerConfig {
    QString type = "after_time";
    AfterTimeData data;
    ConditionGroups conditions;

    static AfterTimeTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const AfterTimeTriggerConfig&) const = default;
};

// When the engine shows a nudge. A trigger type that is none of these fails the nudge.
struct NudgeTriggerConfig : OneOf<SimpleTriggerConfig, ElementAppearedTriggerConfig, ElementClickedTriggerConfig,
                                  EventTriggerConfig, AfterTimeTriggerConfig> {
    using OneOf::OneOf;

    static NudgeTriggerConfig decode(const JsonReader& in);
    QJsonObject encode() const;
};

} // namespace kestrelon
