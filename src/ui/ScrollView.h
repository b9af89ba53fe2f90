#pragma once

#include "ui/View.h"

namespace kestrelon {

struct ScrollOptions {
    bool showsIndicators = true;

    bool operator==(const ScrollOptions&) const = default;
};

// Scrolls vertically by wheel and by drag, and follows the keyboard focus. It takes the height that it is offered;
// its ideal height is that of its content, which always gets its own ideal height.
View ScrollView(const ScrollOptions& options, const View& content);
View ScrollView(const View& content);

// Passes the offer on and is as high as its content, unless that takes more than was offered: then it scrolls.
View FittingScrollView(const View& content, const ScrollOptions& options = {.showsIndicators = false});

} // namespace kestrelon
