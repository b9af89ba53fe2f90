/*
 * Shows how far along a step is, as a row of circles or as one line of small text, depending on
 * the format.
 */
#include "views/step/StepCounterView.h"

#include "platform/Localization.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "ui/Shapes.h"
#include "ui/Stacks.h"
#include "ui/Text.h"

namespace kestrelon {

namespace {

constexpr double dotSize = 8;

View dots(qint64 currentStep, qint64 totalSteps, const NudgeTheme& theme) {
    return HStack({.spacing = dotSize}, {ForEach(static_cast<int>(totalSteps), [&](int index) {
                      // The index counts from 0 like `currentStep`, so the two compare directly. A
                      // step outside the row leaves no dot accented.
                      return Circle()
                          .fill(index == currentStep ? theme.accentColor : theme.contentSecondaryColor)
                          .frame({.width = dotSize, .height = dotSize});
                  })});
}

} // namespace

View StepCounterView(qint64 currentStep, qint64 totalSteps, StepCounterFormat format, const NudgeTheme& theme) {
    if (format == StepCounterFormat::dots)
        return dots(currentStep, totalSteps, theme);

    // A format that is neither dots nor verbose gets the slash form. Step 0 of 3 becomes "1/3", as
    // 1 is added for display.
    const QString key = format == StepCounterFormat::verbose ? "%lld of %lld" : "%lld/%lld";
    return Text(localized(key, {currentStep + 1, totalSteps}))
        .font(resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeSmall))
        .foregroundColor(theme.contentSecondaryColor);
}

} // namespace kestrelon
