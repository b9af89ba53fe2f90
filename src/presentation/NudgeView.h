#pragma once

#include "ui/View.h"

namespace kestrelon {

class PresentationEngagement;
struct NudgeStep;
struct SurveyResponse;

// The root of one step: the container of its form factor. It sends every answer written into the store to the engine.
// It needs the environment of `StepContext::wrap`.
struct NudgeView {
    PresentationEngagement& engagement;

    View body(const Environment& env) const;
};

// Whether this answer moves the nudge on by itself: it answers the step's only choice, a rating or a single-choice
// list, and the step has no button to confirm with.
bool shouldAutoAdvance(const NudgeStep& step, const SurveyResponse& response);

} // namespace kestrelon
