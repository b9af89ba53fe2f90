#pragma once

#include "ui/View.h"

class QImage;

namespace kestrelon {

// A system symbol such as "xmark" or "star.fill", in the inherited colour, sized and weighted by the inherited
// font. The names are listed in painting/Symbols.cpp; "chevron.forward" and "chevron.backward" point to the trailing
// and the leading edge.
View Symbol(const QString& name);

// The same, as large as fits into what it is offered.
View ResizableSymbol(const QString& name);

// An image that takes all that it is offered (its ideal size is its own) and fits into that.
View Image(const QImage& image);

// An SVG file or resource in its own colours, fitted into what it is offered.
View SvgImage(const QString& path);

} // namespace kestrelon
