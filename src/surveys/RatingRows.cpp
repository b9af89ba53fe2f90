#include "surveys/RatingRows.h"

#include "ui/Stacks.h"

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

double ratingAvailableWidth(const NudgeTheme& theme, const NudgeStep& step) {
    const bool isModal = step.formFactor.is<ModalFormFactor>();
    return (isModal ? theme.modalMaxContentWidth : theme.popoverMaxContentWidth) - 2 * theme.padding;
}

int cellsThatFit(double width, double cellWidth, double gap) {
    const double quotient = (gap + width) / (gap + cellWidth);
    return std::isfinite(quotient) ? static_cast<int>(std::clamp(quotient, 1.0, 1e6)) : 1;
}

} // namespace

RatingRows::RatingRows(const NudgeTheme& theme, const NudgeStep& step, double cellWidth)
    : cellWidth_(cellWidth), gap_(theme.formControlGaps),
      perRow_(cellsThatFit(ratingAvailableWidth(theme, step), cellWidth, gap_)) {}

View RatingRows::flow(const Views& buttons) const {
    return rows(buttons, perRow_, needsMultipleRows(static_cast<int>(buttons.size())) ? cellWidth_ : infinity);
}

View RatingRows::halves(const Views& buttons) const {
    // The usual 0 to 10 is always split in two. A longer scale whose halves would stick out takes more rows.
    constexpr int usualHalf = 6;
    const auto count = static_cast<int>(buttons.size());
    const int half = std::min((count + 1) / 2, std::max(perRow_, usualHalf));
    return rows(buttons, needsMultipleRows(count) ? half : perRow_, cellWidth_);
}

View RatingRows::rows(const Views& buttons, int perRow, double maxButtonWidth) const {
    Views rows;
    Views row;
    for (const View& button : buttons) {
        row.push_back(button.frame({.minWidth = cellWidth_, .maxWidth = maxButtonWidth}));
        if (std::ssize(row) == perRow || &button == &buttons.back())
            rows.push_back(HStack({.spacing = gap_}, std::exchange(row, {})));
    }
    return VStack({.spacing = gap_}, std::move(rows)).frame({.maxWidth = infinity});
}

} // namespace kestrelon
