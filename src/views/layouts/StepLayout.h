#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The layout that the step asks for, without the card around it: also a page of a carousel.
struct StepLayout {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
