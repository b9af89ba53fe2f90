#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The step counter in the middle of a row. Nothing if the nudge hides it, or is a carousel, which draws its own.
struct FooterView {
    View body(const Environment& env) const;
};

// The step's buttons one below the other, and under them the footer.
struct InlineFooterView {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
