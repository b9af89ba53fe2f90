#pragma once

#include "ui/Shapes.h"

namespace kestrelon {

// Points down.
Shape Triangle();

// A short explanation with a pointer, for an overlay at the top of the view that it is about. It shows while
// `isPresented` is true and there is a text; the caller owns the flag.
View TooltipBubble(bool isPresented, const std::optional<QString>& text, const QColor& textColor,
                   const QColor& backgroundColor, double fontSize);

} // namespace kestrelon
