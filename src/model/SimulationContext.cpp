/*
 * Translates the engine's evaluation state between JSON and records, without evaluating or
 * correcting anything. `SimulationContext` is the root, and decoding it also decodes the nested
 * nudge, events, limits and user; encoding mirrors this key by key. A field added to one of these
 * records has to be entered in both directions under the same key, or it is lost on a round trip.
 */
#include "model/SimulationContext.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// No key is required here, so an empty object gives a limit with all three parts absent. An absent
// `enabled` stays distinct from false.
ThrottleLimit ThrottleLimit::decode(const JsonReader& in) {
    // Named initializers must follow the order of the members in the struct; C++ accepts no other.
    return {
        .max = in.optional<qint64>("max"),
        .period = in.optional<QString>("period"),
        .enabled = in.optional<bool>("enabled"),
    };
}

QJsonObject ThrottleLimit::encode() const {
    return jsonObject({{"max", max}, {"period", period}, {"enabled", enabled}});
}

// Every part may be absent, so a user of whom nothing is known still decodes. A key misspelt here
// would read as absent rather than fail.
EndUser EndUser::decode(const JsonReader& in) {
    return {
        .userId = in.optional<QString>("user_id"),
        .deviceId = in.optional<QString>("device_id"),
        .country = in.optional<QString>("country"),
        .city = in.optional<QString>("city"),
        .region = in.optional<QString>("region"),
        .dma = in.optional<QString>("dma"),
        .language = in.optional<QString>("language"),
        .platform = in.optional<QString>("platform"),
        .version = in.optional<QString>("version"),
        .os = in.optional<QString>("os"),
        .deviceModel = in.optional<QString>("device_model"),
        .carrier = in.optional<QString>("carrier"),
        .library = in.optional<QString>("library"),
        .userAgent = in.optional<QString>("user_agent"),
        .sessionId = in.optional<qint64>("session_id"),
        .userProperties = in.optional<QMap<QString, AnyCodable>>("user_properties"),
    };
}

// The properties go in as one nested value under `user_properties`, not merged with the keys
// beside them.
QJsonObject EndUser::encode() const {
    return jsonObject({
        {"user_id", userId},
        {"device_id", deviceId},
        {"country", country},
        {"city", city},
        {"region", region},
        {"dma", dma},
        {"language", language},
        {"platform", platform},
        {"version", version},
        {"os", os},
        {"device_model", deviceModel},
        {"carrier", carrier},
        {"library", library},
        {"user_agent", userAgent},
        {"session_id", sessionId},
        {"user_properties", userProperties},
    });
}

// The nudge, the step index, the screen and all the flags must be present: the defaults in the
// struct do not stand in for a missing key. Braced initializers run in order, so when both
// `simulatedNudge` and `screen` are missing, decoding stops at the nudge.
SimulationContext SimulationContext::decode(const JsonReader& in) {
    return {
        .lastTriggerEvent = in.optional<TriggerEvent>("lastTriggerEvent"),
        .simulatedNudge = in.required<Nudge>("simulatedNudge"),
        .lastEvent = in.optional<LastEvent>("lastEvent"),
        .currentStepIndex = in.required<qint64>("currentStepIndex"),
        .passesCooldown = in.required<bool>("passesCooldown"),
        .passesSnoozedConditions = in.required<bool>("passesSnoozedConditions"),
        .passesPageTargeting = in.required<bool>("passesPageTargeting"),
        .passesPinnedElement = in.required<bool>("passesPinnedElement"),
        .shouldTemporarilyHide = in.required<bool>("shouldTemporarilyHide"),
        .passesTriggerMatch = in.required<bool>("passesTriggerMatch"),
        .passesClickedElement = in.required<bool>("passesClickedElement"),
        .isAnchorableStep = in.required<bool>("isAnchorableStep"),
        .passesCustomThrottles = in.required<bool>("passesCustomThrottles"),
        .surveyThrottleLimit = in.optional<ThrottleLimit>("surveyThrottleLimit"),
        .guideThrottleLimit = in.optional<ThrottleLimit>("guideThrottleLimit"),
        .bypassCustomThrottles = in.required<bool>("bypassCustomThrottles"),
        .screen = in.required<QString>("screen"),
        .endUser = in.optional<EndUser>("endUser"),
    };
}

// `currentStepIndex` goes back as it came, not clamped to the nudge's steps.
QJsonObject SimulationContext::encode() const {
    return jsonObject({
        {"lastTriggerEvent", lastTriggerEvent},
        {"simulatedNudge", simulatedNudge},
        {"lastEvent", lastEvent},
        {"currentStepIndex", currentStepIndex},
        {"passesCooldown", passesCooldown},
        {"passesSnoozedConditions", passesSnoozedConditions},
        {"passesPageTargeting", passesPageTargeting},
        {"passesPinnedElement", passesPinnedElement},
        {"shouldTemporarilyHide", shouldTemporarilyHide},
        {"passesTriggerMatch", passesTriggerMatch},
        {"passesClickedElement", passesClickedElement},
        {"isAnchorableStep", isAnchorableStep},
        {"passesCustomThrottles", passesCustomThrottles},
        {"surveyThrottleLimit", surveyThrottleLimit},
        {"guideThrottleLimit", guideThrottleLimit},
        {"bypassCustomThrottles", bypassCustomThrottles},
        {"screen", screen},
        {"endUser", endUser},
    });
}

} // namespace kestrelon
