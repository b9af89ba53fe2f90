#pragma once

#include "ui/View.h"

namespace kestrelon {

struct NudgeTheme;

// The lengths and switches that the template and the layouts share, for the step in an environment.
struct StepMetrics {
    explicit StepMetrics(const Environment& env);

    // The same inside a step's edges on all sides.
    double edgePadding;
    double gaps;
    // Absent for a step that may grow without limit.
    std::optional<double> maxHeight;
    // Of a card that is given one. A carousel's pages are only capped by it.
    std::optional<double> fixedCardHeight;
    bool isCarousel;
    // `readableStepHeight` of the theme.
    double readableHeight;

    // A `maxHeight` for the parts that fill a card of fixed height.
    std::optional<double> stretchInFixedCard() const {
        return fixedCardHeight ? std::optional(infinity) : std::nullopt;
    }
};

// The edge padding around a title and three lines of text: what a step's content keeps above its buttons. In less
// room the step scrolls as a whole.
double readableStepHeight(const NudgeTheme& theme);

// Whether the step has made way for the keyboard. Cards never do. A body that asks is rebuilt when it changes.
bool isKeyboardEditingLayout(const Environment& env);

} // namespace kestrelon
