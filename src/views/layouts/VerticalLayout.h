#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The step's media from edge to edge on top, everything else below.
struct VerticalLayout {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
