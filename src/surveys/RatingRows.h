#pragma once

#include "model/NudgeStep.h"
#include "theme/NudgeTheme.h"
#include "ui/View.h"

namespace kestrelon {

// Arranges the buttons of a scale. The rows follow the width that the theme gives the step's form factor, not the
// measured one.
class RatingRows {
public:
    RatingRows(const NudgeTheme& theme, const NudgeStep& step, double cellWidth);

    bool needsMultipleRows(int itemCount) const { return itemCount > perRow_; }

    // One row whose buttons share the whole width, or centred rows of buttons that are one cell wide.
    View flow(const Views& buttons) const;
    // One centred row, or two halves. The buttons are always one cell wide.
    View halves(const Views& buttons) const;

private:
    View rows(const Views& buttons, int perRow, double maxButtonWidth) const;

    double cellWidth_;
    double gap_;
    int perRow_;
};

} // namespace kestrelon
