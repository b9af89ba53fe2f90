#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The step's title, typed out if the step asks for that.
struct HeaderView {
    NudgeActions& engagement;
    // How far a close button that is laid over the step reaches into the title's row. The title keeps clear of it.
    double closeButtonOverlap = 0;
    Alignment closeButtonCorner = Alignment::topTrailing;

    View body(const Environment& env) const;
};

} // namespace kestrelon
