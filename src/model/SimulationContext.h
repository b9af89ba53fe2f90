#pragma once

#include "model/Nudge.h"
#include "model/TriggerEvent.h"

namespace kestrelon {

// How many surveys, or guides, may show in a period.
struct ThrottleLimit {
    std::optional<qint64> max;
    std::optional<QString> period;
    std::optional<bool> enabled;

    static ThrottleLimit decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ThrottleLimit&) const = default;
};

// The user for whom the engine evaluates. The JSON keys are in snake case.
struct EndUser {
    std::optional<QString> userId;
    std::optional<QString> deviceId;
    std::optional<QString> country;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> dma;
    std::optional<QString> language;
    std::optional<QString> platform;
    std::optional<QString> version;
    std::optional<QString> os;
    std::optional<QString> deviceModel;
    std::optional<QString> carrier;
    std::optional<QString> library;
    std::optional<QString> userAgent;
    std::optional<qint64> sessionId;
    std::optional<QMap<QString, AnyCodable>> userProperties;

    static EndUser decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const EndUser&) const = default;
};

// The engine's verdict on every check that decides whether the nudge under preview may show.
struct SimulationContext {
    std::optional<TriggerEvent> lastTriggerEvent;
    Nudge simulatedNudge;
    std::optional<LastEvent> lastEvent;
    qint64 currentStepIndex = 0; // As the engine sent it: it may lie outside the nudge's steps.
    bool passesCooldown = false;
    bool passesSnoozedConditions = false;
    bool passesPageTargeting = false;
    bool passesPinnedElement = false;
    bool shouldTemporarilyHide = false;
    bool passesTriggerMatch = false;
    bool passesClickedElement = false;
    bool isAnchorableStep = false;
    bool passesCustomThrottles = false;
    std::optional<ThrottleLimit> surveyThrottleLimit;
    std::optional<ThrottleLimit> guideThrottleLimit;
    bool bypassCustomThrottles = false;
    QString screen;
    std::optional<EndUser> endUser;

    static SimulationContext decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SimulationContext&) const = default;
};

} // namespace kestrelon
