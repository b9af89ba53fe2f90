#pragma once

#include "ui/View.h"

namespace kestrelon {

struct ScrollOptions {
    bool showsIndicators = true;
    // When false the view is its content at its ideal height. Switching this, unlike taking the scroll view away,
    // keeps the content's state, media and focus.
    bool scrolls = true;
    // Each time this becomes another id, the view with that `id` is scrolled into sight.
    std::optional<QString> scrollTo = {};

    bool operator==(const ScrollOptions&) const = default;
};

// Scrolls vertically by wheel and by drag, and follows the keyboard focus. It takes the height that it is offered;
// its ideal height is that of its content, which always gets its own ideal height.
View ScrollView(const ScrollOptions& options, const View& content);
View ScrollView(const View& content);

} // namespace kestrelon
