#pragma once

#include "ui/View.h"

namespace kestrelon {

// Offered less than `height`, the content takes all of its own height instead, and a scroll view around the step
// then scrolls it whole: a text squeezed under its buttons would show nothing. Offered more, it takes the offer.
View readableHeight(const View& content, double height);

} // namespace kestrelon
