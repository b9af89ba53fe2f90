#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// A banner step: title, text and buttons on a card as wide as offered, arranged for the kind of display. It shows
// neither media nor questions, and is empty for any other form factor.
struct BannerView {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

} // namespace kestrelon
