/*
 * Works out a step's lengths once from the theme, the step's form factor and the nudge in the
 * environment, so that its readers agree on them. The keyboard check stands apart because it reads
 * live state.
 */
#include "views/step/StepMetrics.h"

#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "theme/ThemeValues.h"

namespace kestrelon {

namespace {

// A title and three lines of text.
constexpr int readableLines = 4;

// Gives a height only for a card whose height is of the fixed type and has a value, capped at
// `longestLength`.
std::optional<double> configuredCardHeight(const FormFactor& formFactor) {
    const auto* card = formFactor.get<CardFormFactor>();
    const bool isFixed = card && card->cardHeight && card->cardHeight->type == CardDimensionType::fixed;
    if (!isFixed || !card->cardHeight->value)
        return std::nullopt;
    return std::min(*card->cardHeight->value, longestLength);
}

std::optional<double> maxHeightOf(const FormFactor& formFactor, const NudgeTheme& theme) {
    switch (formFactor.type()) {
    case FormFactorType::modal:
        return theme.modalMaxHeight;
    case FormFactorType::popover:
    case FormFactorType::pin:
        return theme.popoverMaxHeight;
    case FormFactorType::tooltip:
        return theme.tooltipMaxHeight;
    case FormFactorType::card:
        // A card without a fixed height falls back to the popover's limit.
        return configuredCardHeight(formFactor) ? configuredCardHeight(formFactor) : theme.popoverMaxHeight;
    case FormFactorType::banner:
        break;
    }
    return std::nullopt;
}

} // namespace

StepMetrics::StepMetrics(const Environment& env) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const FormFactor& formFactor = env.get<NudgeStepKey>().formFactor;
    edgePadding = theme.paddingV2.value_or(theme.padding);
    gaps = theme.gaps;
    maxHeight = maxHeightOf(formFactor, theme);
    isCarousel = env.get<NudgeKey>().isCarousel;
    // In a carousel the card's height still reaches `maxHeight` but is absent here, so
    // `stretchInFixedCard` gives nothing.
    fixedCardHeight = isCarousel ? std::nullopt : configuredCardHeight(formFactor);
    readableHeight = readableStepHeight(theme);
}

double readableStepHeight(const NudgeTheme& theme) {
    const QFont text = resolveFont(theme.fontFamily, theme.fontWeightRegular, theme.fontSizeBase);
    return 2 * theme.paddingV2.value_or(theme.padding) + readableLines * QFontMetricsF(text).height();
}

bool isKeyboardEditingLayout(const Environment& env) {
    // For a card the test ends here, before the editing state is looked up.
    return !env.get<NudgeStepKey>().formFactor.is<CardFormFactor>() &&
           env.object<NudgeKeyboardEditingState>()->isEditingMode.get();
}

} // namespace kestrelon
