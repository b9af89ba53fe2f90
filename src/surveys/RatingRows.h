#pragma once

#include "ui/View.h"

namespace kestrelon {

// How the buttons of a scale are arranged. The rows follow the width that the theme gives the step's form factor.

bool ratingNeedsMultipleRows(const Environment& env, qsizetype itemCount, double cellWidth);

// One row whose buttons share the whole width, or centred rows of buttons that are one cell wide.
View RatingFlowRowsLayout(const Environment& env, const Views& buttons, double cellWidth);

// One centred row, or two halves. The buttons are always one cell wide.
View RatingNPSRowsLayout(const Environment& env, const Views& buttons, double cellWidth);

// Where there is so much less room than the theme's width that buttons could be cut off, as beside an image, this
// makes the rows inside follow the room there is.
View keepingRowsInSight(const View& content);

} // namespace kestrelon
