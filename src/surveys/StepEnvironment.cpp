/*
 * Supplies the sample nudge and step that views read when nothing else is set, and the two
 * modifiers that put actual ones into the environment of some content.
 */
#include "surveys/StepEnvironment.h"

#include "model/PreviewNudge.h"

namespace kestrelon {

Nudge NudgeKey::defaultValue() {
    return Nudge::makePreview("Feature Guide", 3, ElementAppearedTriggerConfig{.data = {".cta-button"}},
                              PageTargetingConfig::preview({"/dashboard", "/profile"}, MatchType::contains, false));
}

NudgeStep NudgeStepKey::defaultValue() {
    const ModalFormFactor modal{{.layout = NudgeStepLayout::classic, .mediaPosition = MediaPosition::right}};
    return {.id = randomPreviewId(), .title = "Modal Step", .content = makePreviewContent(), .formFactor = modal};
}

View NudgeModifier(const View& content, const Nudge& nudge) {
    return content.environment<NudgeKey>(nudge);
}

// Sets both values in one go, so that the content does not read this step beside the default index
// 0.
View NudgeStepModifier(const View& content, const NudgeStep& step, int stepIndex) {
    return content.environment<NudgeStepKey>(step).environment<NudgeStepIndexKey>(stepIndex);
}

} // namespace kestrelon
