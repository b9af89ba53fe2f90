#pragma once

#include "model/ContentBlockMeta.h"
#include "ui/View.h"

namespace kestrelon {

// A remote image or animated GIF, centred in the whole width that is offered. Until it has loaded, and in a measuring
// copy, it is a placeholder of ratio 1.78; then it takes the image's ratio and calls `invalidateLayout`.
struct ImageBlockView {
    ImageMeta meta;
    // Makes the whole block a button.
    Callback onTap = {};

    View body(const Environment& env) const;
};

} // namespace kestrelon
