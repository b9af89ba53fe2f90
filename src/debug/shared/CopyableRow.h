#pragma once

#include "ui/View.h"

namespace kestrelon {

// A row that can put `text` on the clipboard, and then says "Copied!" over its centre for a moment. `row` places the
// button that it is given; `title` tells a screen reader what that button copies.
struct CopyableRow {
    QString title;
    QString text;
    std::function<View(const View& copyButton)> row;

    View body(const Environment& env) const;
};

} // namespace kestrelon
