/*
 * Decodes a whole nudge from JSON text and encodes it again. The overload for text hands over to
 * the one for a reader, which fills the fields by key and lets nested parts such as the steps
 * decode themselves. How strictly a key is treated shows in the reader call used for it. The
 * encoder writes the same keys and adds "platform", which decoding doesn't read.
 */
#include "model/Nudge.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// A duration that lacks either key isn't completed from the struct's defaults of `day` and 0.
SnoozeDuration SnoozeDuration::decode(const JsonReader& in) {
    return {.interval = in.required<SnoozeInterval>("interval"), .value = in.required<qint64>("value")};
}

QJsonObject SnoozeDuration::encode() const {
    return jsonObject({{"interval", interval}, {"value", value}});
}

// The test is on the optional and not on its content, so a text that is present but empty still
// goes to the parser. Wrapping the result in `std::optional` gives both branches of the
// conditional a common type.
std::optional<Nudge> Nudge::decode(const std::optional<QString>& fromJSONString) {
    return fromJSONString ? std::optional(decodeJson<Nudge>(*fromJSONString)) : std::nullopt;
}

// The initialisers must stand in the order in which the struct declares its fields, so a new field
// goes in the same place in both. Fallbacks given here repeat the struct's own defaults: "Done",
// for instance, has to be changed in both places. "snoozeLabel" is the one key read with
// `lenient`, and where that finds nothing the label is empty.
Nudge Nudge::decode(const JsonReader& in) {
    return {
        .title = in.required<QString>("title"),
        .variantId = in.required<qint64>("variantId"),
        .steps = in.required<QList<NudgeStep>>("steps"),
        .flagKey = in.required<QString>("flagKey"),
        .triggerConfig = in.required<NudgeTriggerConfig>("triggerConfig"),
        .lifecycleConfig = in.required<NudgeLifecycleConfig>("lifecycleConfig"),
        .pageTargeting = in.required<PageTargetingConfig>("pageTargeting"),
        .temporarilyHideTargeting = in.required<PageTargetingConfig>("temporarilyHideTargeting"),
        .archived = in.defaulted("archived", false),
        .position = in.optional<NudgePosition>("position"),
        .priority = in.optional<qint64>("priority"),
        .subPriority = in.optional<qint64>("subPriority"),
        .showStepCounter = in.required<bool>("showStepCounter"),
        .stepCounterFormat = in.defaulted("stepCounterFormat", StepCounterFormat::numeric),
        .isCarousel = in.defaulted("isCarousel", false),
        .isDismissible = in.required<bool>("isDismissible"),
        .isSnoozable = in.required<bool>("isSnoozable"),
        .snoozeLabel = in.lenient<QString>("snoozeLabel").value_or(QString()),
        .type = in.required<NudgeType>("type"),
        .customThemeId = in.optional<qint64>("customThemeId"),
        .variant = in.required<QString>("variant"),
        .isSnoozableOnAllSteps = in.defaulted("isSnoozableOnAllSteps", false),
        .doneLabel = in.defaulted("doneLabel", QString("Done")),
        .snoozeDuration = in.optional<SnoozeDuration>("snoozeDuration"),
        .hideIfPageTargetingNotMet = in.defaulted("hideIfPageTargetingNotMet", false),
    };
}

// `platform` is a constant of the class and not a field, so it is the same for every nudge and
// plays no part in `==`. An unfamiliar "type" was decoded as `custom` and is written as such, not
// as the text that came in.
QJsonObject Nudge::encode() const {
    return jsonObject({
        {"title", title},
        {"variantId", variantId},
        {"steps", steps},
        {"flagKey", flagKey},
        {"triggerConfig", triggerConfig},
        {"lifecycleConfig", lifecycleConfig},
        {"pageTargeting", pageTargeting},
        {"temporarilyHideTargeting", temporarilyHideTargeting},
        {"archived", archived},
        {"position", position},
        {"priority", priority},
        {"subPriority", subPriority},
        {"showStepCounter", showStepCounter},
        {"stepCounterFormat", stepCounterFormat},
        {"isCarousel", isCarousel},
        {"isDismissible", isDismissible},
        {"isSnoozable", isSnoozable},
        {"snoozeLabel", snoozeLabel},
        {"type", type},
        {"customThemeId", customThemeId},
        {"variant", variant},
        {"isSnoozableOnAllSteps", isSnoozableOnAllSteps},
        {"doneLabel", doneLabel},
        {"snoozeDuration", snoozeDuration},
        {"hideIfPageTargetingNotMet", hideIfPageTargetingNotMet},
        {"platform", platform},
    });
}

} // namespace kestrelon
