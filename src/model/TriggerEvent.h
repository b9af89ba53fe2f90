/*
 * Holds the vocabulary of trigger occurrences: two enums with their JSON texts, and the records
 * built on them. The records nest, from the data of a trigger up to a whole event or payload, and
 * compare by value through all levels. A std::optional member keeps "not given" apart from any
 * real value.
 */
#pragma once

#include "model/Record.h"

namespace kestrelon {

enum class TriggerType {
    analyticsEvent,
    elementAppeared,
    elementClicked,
    afterTime,
    direct,
    immediately,
    active,
    smartDelay,
    rageClick,
    userConfusion,
    exitIntent,
    none,
    unknown
};
// Matched to the enumerators by position: smartDelay is number 7 counted from zero, and so is
// "smart_delay". Insert a new kind at the same place in both, or the later ones take on each
// other's texts.
constexpr auto rawValues(TriggerType) {
    return std::array{
        "analytics_event", "element_appeared", "element_clicked", "after_time",  "direct", "immediately", "active",
        "smart_delay",     "rage_click",       "user_confusion",  "exit_intent", "none",   "unknown"};
}
// The text passed in is dropped, so a trigger kind that becomes unknown can't be told from another
// that did. TriggerSourceType has no such overload here.
inline TriggerType caseForOtherText(TriggerType, const QString&, const JsonReader&) {
    return TriggerType::unknown;
}

enum class TriggerSourceType { trigger, debug, active };
constexpr auto rawValues(TriggerSourceType) {
    return std::array{"trigger", "debug", "active"};
}

struct TriggerData {
    std::optional<QString> event;
    QMap<QString, AnyCodable> properties;

    static TriggerData decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerData&) const = default;
};

struct Trigger {
    TriggerType type = TriggerType::unknown;
    std::optional<TriggerData> data;

    static Trigger decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const Trigger&) const = default;
};

struct TriggerSourceProperties {
    // An absent value, none and unknown are three different states: the first is an empty
    // optional, the others are real enumerators.
    std::optional<TriggerType> triggerType;

    static TriggerSourceProperties decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerSourceProperties&) const = default;
};

struct TriggerSource {
    TriggerSourceType type = TriggerSourceType::trigger;
    std::optional<TriggerSourceProperties> properties;

    static TriggerSource decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerSource&) const = default;
};

struct TriggerEventOverrides {
    // Has three states. Testing the optional itself asks whether an override was given, not
    // whether it is true; an override of false passes that test.
    std::optional<bool> triggerFilters;

    static TriggerEventOverrides decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerEventOverrides&) const = default;
};

// The engine's record of one occurrence of a trigger.
struct TriggerEvent {
    // Free text, not a TriggerType; the kind of trigger is in trigger.type.
    QString type;
    std::optional<qint64> nudgeId;
    Trigger trigger;
    TriggerSource source;
    std::optional<TriggerEventOverrides> overrides;

    static TriggerEvent decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerEvent&) const = default;
};

// What the debug tools send to make the engine trigger a nudge.
struct TriggerEventPayload {
    std::optional<qint64> nudgeId;
    std::optional<Trigger> trigger;
    TriggerSource source;
    std::optional<TriggerEventOverrides> overrides;

    static TriggerEventPayload decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TriggerEventPayload&) const = default;
};

// The last event that the engine saw.
struct LastEvent {
    QString type;

    static LastEvent decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const LastEvent&) const = default;
};

} // namespace kestrelon
