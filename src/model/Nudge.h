#pragma once

#include "model/NudgeStep.h"
#include "model/TriggerConfig.h"

namespace kestrelon {

enum class NudgeType { survey, tour, banner, tooltip, checklist, custom };
constexpr auto rawValues(NudgeType) {
    return std::array{"survey", "tour", "banner", "tooltip", "checklist", "custom"};
}
inline NudgeType caseForOtherText(NudgeType, const QString&, const JsonReader&) {
    return NudgeType::custom;
}

enum class NudgePosition { bottomRight, bottomLeft };
constexpr auto rawValues(NudgePosition) {
    return std::array{"bottomRight", "bottomLeft"};
}

enum class StepCounterFormat { numeric, verbose, dots };
constexpr auto rawValues(StepCounterFormat) {
    return std::array{"numeric", "verbose", "dots"};
}

struct SnoozeDuration {
    SnoozeInterval interval = SnoozeInterval::day;
    qint64 value = 0;

    static SnoozeDuration decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SnoozeDuration&) const = default;
};

// One guide or survey, as the engine sends it and takes it back. Copying is cheap: every part is shared.
struct Nudge {
    // The engine and the servers know this SDK by this name.
    static constexpr const char* platform = "ios";

    QString title;
    qint64 variantId = 0; // Names the nudge in every call to the engine.
    QList<NudgeStep> steps;
    QString flagKey;
    NudgeTriggerConfig triggerConfig;
    NudgeLifecycleConfig lifecycleConfig;
    PageTargetingConfig pageTargeting;
    PageTargetingConfig temporarilyHideTargeting;
    bool archived = false;
    std::optional<NudgePosition> position;
    std::optional<qint64> priority;
    std::optional<qint64> subPriority;
    bool showStepCounter = false;
    StepCounterFormat stepCounterFormat = StepCounterFormat::numeric;
    bool isCarousel = false;
    bool isDismissible = false;
    bool isSnoozable = false;
    QString snoozeLabel;
    NudgeType type = NudgeType::custom;
    std::optional<qint64> customThemeId;
    QString variant;
    bool isSnoozableOnAllSteps = false;
    QString doneLabel = "Done";
    std::optional<SnoozeDuration> snoozeDuration;
    bool hideIfPageTargetingNotMet = false;

    // A sample tooltip nudge with fixed texts and random identities.
    static Nudge makePreview(const QString& title, int stepCount, const NudgeTriggerConfig& triggerConfig,
                             const PageTargetingConfig& pageTargeting);

    // No text gives no nudge. Throws `DecodingError`.
    static std::optional<Nudge> decode(const std::optional<QString>& fromJSONString);

    static Nudge decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const Nudge&) const = default;
};

} // namespace kestrelon
