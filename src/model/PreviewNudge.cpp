/*
 * Builds a sample nudge from plain arguments, with no JSON involved. `makePreview` asks for a
 * number of steps, and each step derives its title, anchor and marker from its index, while the
 * content is the same for all. Ids are drawn at random, so two previews made from equal arguments
 * need not compare equal.
 */
#include "model/PreviewNudge.h"

#include <QRandomGenerator>

namespace kestrelon {

namespace {

MarkerContainer previewMarker(int index) {
    const MarkerPositioning right{TooltipPosition::right, {"10", "0"}};
    const std::array<MarkerContainer, 3> markers{
        BeaconMarker{.positioning = right},
        IconMarker{.icon = IconType::infoCircle, .positioning = {TooltipPosition::left, {"-10", "0"}}},
        ImageMarker{.source = "help-icon.png", .positioning = right},
    };
    // The markers repeat in threes: index 0 gives the beacon, 1 the icon, 2 the image and 3 the
    // beacon again. The remainder keeps `at` within its range.
    return markers.at(static_cast<size_t>(index) % markers.size());
}

} // namespace

qint64 randomPreviewId() {
    // The upper bound is exclusive.
    return QRandomGenerator::system()->bounded(1000, 10000);
}

Nudge Nudge::makePreview(const QString& title, int stepCount, const NudgeTriggerConfig& triggerConfig,
                         const PageTargetingConfig& pageTargeting) {
    // `ConditionGroups(1)` is a list with one empty group, not an empty list. Members left out
    // keep their defaults.
    return {
        .title = title,
        .variantId = randomPreviewId(),
        .steps = makePreviewSteps(stepCount),
        .flagKey = "preview-flag-" + QString::number(randomPreviewId()),
        .triggerConfig = triggerConfig,
        .lifecycleConfig = {.stopShowingIfCompleted = true, .conditions = ConditionGroups(1)},
        .pageTargeting = pageTargeting,
        .showStepCounter = true,
        .isDismissible = true,
        .snoozeLabel = "Snooze",
        .type = NudgeType::tooltip,
        .variant = "control",
        .snoozeDuration = SnoozeDuration{SnoozeInterval::day, 3},
    };
}

QList<NudgeStep> makePreviewSteps(int count) {
    QList<NudgeStep> steps;
    // A count of zero or less gives no steps.
    for (int index = 0; index < count; ++index)
        steps.append(makePreviewStep(index));
    return steps;
}

NudgeStep makePreviewStep(int index) {
    // Numbers start at 1: index 0 gives "Help Tip 1", anchored to "element-1".
    const QString number = QString::number(index + 1);
    return makePreviewTooltipStep(randomPreviewId(), "Help Tip " + number, makePreviewContent(), "element-" + number,
                                  previewMarker(index), TooltipShowOn::hover, NudgeStepLayout::classic);
}

NudgeStep makePreviewTooltipStep(qint64 id, const QString& title, const QList<ContentBlock>& content,
                                 const QString& anchor, const std::optional<MarkerContainer>& marker,
                                 TooltipShowOn showOn, std::optional<NudgeStepLayout> layout) {
    const AnyFormFactor base{.type = FormFactorType::tooltip, .layout = layout, .mediaPosition = MediaPosition::right};
    // Filled by position, so the values must follow the order in which `TooltipFormFactor`
    // declares its parts.
    const TooltipFormFactor tooltip{base, anchor, std::nullopt, showOn, marker, std::nullopt};
    return {.id = id, .title = title, .content = content, .formFactor = tooltip};
}

QList<ContentBlock> makePreviewContent() {
    return {
        MarkdownBlock{.meta = {"This is a preview step with some sample content."}},
        ButtonBlock{.meta = {.label = "Continue", .action = CompleteAction{}, .buttonType = ButtonType::primary}},
    };
}

PageTargetingConfig PageTargetingConfig::preview(const QStringList& urls, MatchType matchType, bool isExclude) {
    PageTargetingConfig targeting;
    // Rules keep the order of `urls`, and a repeated url gives a repeated rule.
    for (const QString& url : urls)
        targeting.configs.append({.isExclude = isExclude, .matchType = matchType, .url = url});
    return targeting;
}

} // namespace kestrelon
