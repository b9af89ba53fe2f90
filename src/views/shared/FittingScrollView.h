#pragma once

#include "ui/View.h"

namespace kestrelon {

// As high as its content where there is room for that. Offered less, it takes what is offered and scrolls.
View FittingScrollView(const View& content);

} // namespace kestrelon
