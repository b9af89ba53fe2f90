#pragma once

#include "ui/View.h"

namespace kestrelon {

// How far the base of an arrow may lie beside its tip, along the nudge's edge.
inline constexpr double maxArrowBaseShift = 32;

// How far a turned arrow and its shadow reach beyond its frame.
inline constexpr double arrowOverhang = 24 + maxArrowBaseShift;

// A triangle that fills what it is offered and points down, before it is turned clockwise about its centre. Its tip is
// the middle of the frame's far edge; its base lies on the near edge, moved by `baseShift` after the turn, which slants
// the arrow. Only its two slanted edges cast a shadow, for its base lies on the nudge.
View ArrowView(const QColor& color, double degrees, QPointF baseShift = {});

} // namespace kestrelon
