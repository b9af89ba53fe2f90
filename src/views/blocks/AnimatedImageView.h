#pragma once

#include "ui/View.h"

namespace kestrelon {

struct DecodedImage;

// Fills what it is offered with an image of at least one frame. An animation loops for as long as it is in sight.
View AnimatedImageView(const DecodedImage& image);

} // namespace kestrelon
