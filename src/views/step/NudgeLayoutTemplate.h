#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The card around one step of any form factor but the banner: background, border and height limit. While a text
// answer is being edited it turns into a plain sheet that fills what it is offered.
//
// Like every step view it needs the step environment: the nudge, the step and the theme, and as objects the
// `SurveyResponseStore`, the `TextAnimationCoordinator` and the `NudgeKeyboardEditingState`.
struct NudgeLayoutTemplate {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
