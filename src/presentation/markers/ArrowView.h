#pragma once

#include "ui/View.h"

namespace kestrelon {

// How far a turned arrow and its shadow reach beyond its frame.
inline constexpr double arrowOverhang = 24;

// A triangle that fills what it is offered and points down, before it is turned clockwise about its centre. Only its
// two slanted edges cast a shadow, for its base lies on the nudge.
View ArrowView(const QColor& color, double degrees);

} // namespace kestrelon
