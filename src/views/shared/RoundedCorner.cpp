/*
 * Turns a set of corner flags into a rectangle with one radius for each corner.
 */
#include "views/shared/RoundedCorner.h"

namespace kestrelon {

Shape RoundedCorner(double radius, Corner corners) {
    const auto radiusOf = [&](Corner corner) {
        // For `top`, 1 | 2 = 3: 3 & 2 is not 0, so topRight is rounded, and 3 & 8 is 0, so
        // bottomRight stays square.
        return (static_cast<int>(corners) & static_cast<int>(corner)) != 0 ? radius : 0;
    };
    return UnevenRoundedRectangle({.topLeft = radiusOf(Corner::topLeft),
                                   .topRight = radiusOf(Corner::topRight),
                                   .bottomRight = radiusOf(Corner::bottomRight),
                                   .bottomLeft = radiusOf(Corner::bottomLeft)});
}

} // namespace kestrelon
