#pragma once

#include "ui/View.h"

namespace kestrelon {

// Where a text of this alignment sits in a frame that is wider than it.
constexpr Alignment frameAlignment(TextAlignment alignment) {
    if (alignment == TextAlignment::center)
        return Alignment::center;
    return alignment == TextAlignment::trailing ? Alignment::trailing : Alignment::leading;
}

} // namespace kestrelon
