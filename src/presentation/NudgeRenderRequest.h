#pragma once

#include "model/Nudge.h"
#include "model/SurveyResponse.h"
#include "theme/NudgeTheme.h"

namespace kestrelon {

// One step that the engine wants shown.
struct NudgeRenderRequest {
    Nudge nudge;
    int stepIndex = 0;
    NudgeTheme theme;
    SurveyResponses surveyResponses;
    // For a pin or a tooltip that has been on screen before: whether the user left it folded.
    std::optional<bool> isManuallyHidden = {};

    // The window manager lets no request in whose index lies outside the steps.
    const NudgeStep& step() const { return nudge.steps.at(stepIndex); }
    const FormFactor& formFactor() const { return step().formFactor; }
};

} // namespace kestrelon
