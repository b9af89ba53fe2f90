#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The step's media in one half, everything else in the other.
struct HorizontalLayout {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
