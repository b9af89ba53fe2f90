#pragma once

#include "ui/View.h"

namespace kestrelon {

class CarouselPager;

// All steps of a nudge side by side, to swipe through, under one close button and step counter.
struct CarouselNudgeView {
    std::shared_ptr<CarouselPager> pager;

    View body(const Environment& env) const;
};

} // namespace kestrelon
