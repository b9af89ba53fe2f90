/*
 * Works out how many rating buttons fit side by side and stacks them in rows. The width comes from
 * the theme and the step's form factor, unless `keepingRowsInSight` has measured less room and
 * passed it down through `NarrowWidthKey`. The layouts and `ratingNeedsMultipleRows` share
 * `cellsPerRow`, so callers can tell beforehand whether a scale will wrap.
 */
#include "surveys/RatingRows.h"

#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/Stacks.h"

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

struct NarrowWidthKey {
    using Value = double;
    // Infinity loses the `min` in `cellsPerRow`, which leaves the theme's width in force.
    static Value defaultValue() { return infinity; }
};

double ratingAvailableWidth(const NudgeTheme& theme, const NudgeStep& step) {
    const bool isModal = step.formFactor.is<ModalFormFactor>();
    return (isModal ? theme.modalMaxContentWidth : theme.popoverMaxContentWidth) - 2 * theme.padding;
}

// How much wider than its column a row can be and still lie within the step.
double leeway(const Environment& env) {
    return 2 * env.get<NudgeThemeKey>().padding;
}

qsizetype cellsPerRow(const Environment& env, double cellWidth, double extraWidth = 0) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const double width = std::min(ratingAvailableWidth(theme, env.get<NudgeStepKey>()), env.get<NarrowWidthKey>());
    // A row has one gap fewer than cells, hence the gap added to the width: for width 300, cells
    // of 50 and gaps of 10, 310 / 60 gives 5.
    const double quotient = (theme.formControlGaps + width + extraWidth) / (theme.formControlGaps + cellWidth);
    // Clamped before the cast, which would be undefined for a huge quotient.
    return std::isfinite(quotient) ? static_cast<qsizetype>(std::clamp(quotient, 1.0, 1e6)) : 1;
}

View rows(const Environment& env, const Views& buttons, qsizetype perRow, const Frame& cell) {
    const double gap = env.get<NudgeThemeKey>().formControlGaps;
    Views rows;
    Views row;
    for (const View& button : buttons) {
        row.push_back(button.frame(cell));
        // The address identifies the last button, which closes a row that isn't full: 11 buttons
        // at 5 per row give 5, 5 and 1.
        if (std::ssize(row) == perRow || &button == &buttons.back())
            rows.push_back(HStack({.spacing = gap}, std::exchange(row, {})));
    }
    return VStack({.spacing = gap}, std::move(rows)).frame({.minWidth = 0, .maxWidth = infinity});
}

} // namespace

bool ratingNeedsMultipleRows(const Environment& env, qsizetype itemCount, double cellWidth) {
    return itemCount > cellsPerRow(env, cellWidth);
}

View RatingFlowRowsLayout(const Environment& env, const Views& buttons, double cellWidth) {
    const double maxWidth = ratingNeedsMultipleRows(env, std::ssize(buttons), cellWidth) ? cellWidth : infinity;
    return rows(env, buttons, cellsPerRow(env, cellWidth), {.minWidth = cellWidth, .maxWidth = maxWidth});
}

View RatingNPSRowsLayout(const Environment& env, const Views& buttons, double cellWidth) {
    // Rounded up, so 11 buttons split into 6 and 5.
    const qsizetype half = (std::ssize(buttons) + 1) / 2;
    // Halves that would be cut off give way to more rows.
    const bool isHalved = ratingNeedsMultipleRows(env, std::ssize(buttons), cellWidth) &&
                          half <= cellsPerRow(env, cellWidth, leeway(env));
    return rows(env, buttons, isHalved ? half : cellsPerRow(env, cellWidth), {.width = cellWidth});
}

View keepingRowsInSight(const View& content) {
    return Body([content](const Environment& env) {
        const Binding<double> narrowWidth = env.state(infinity);
        const double enough = ratingAvailableWidth(env.get<NudgeThemeKey>(), env.get<NudgeStepKey>()) - leeway(env);
        return content.environment<NarrowWidthKey>(*narrowWidth).measureSize([narrowWidth, enough](QSizeF size) {
            // With a theme width of 368 and a padding of 16, `enough` is 336: a measured 340
            // changes nothing, while 300 becomes the limit.
            narrowWidth.set(size.width() < enough ? size.width() : infinity);
        });
    });
}

} // namespace kestrelon
