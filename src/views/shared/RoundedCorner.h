#pragma once

#include "ui/Shapes.h"

namespace kestrelon {

enum class Corner {
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    top = topLeft | topRight,
    left = topLeft | bottomLeft,
    right = topRight | bottomRight,
    all = left | right
};

// A rectangle of which only these corners are rounded.
Shape RoundedCorner(double radius, Corner corners);

} // namespace kestrelon
