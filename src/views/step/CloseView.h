#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;
struct FormFactor;

// The close button; nothing for a nudge that is not dismissible.
struct CloseView {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

// The top corner in which the button keeps out of the title's way.
Alignment closeButtonAlignment(const FormFactor& formFactor);

// The side of the button, which is square; 0 where there is none.
double closeButtonSize(const Environment& env);

} // namespace kestrelon
