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

// A translation takes the numbers in turn as "%lld", or in any order as "%1$lld" and "%2$lld".
QString counterText(const QString& key, qint64 current, qint64 total) {
    QString text = localized(key);
    for (const auto& [positional, number] : {std::pair{"%1$lld", current}, {"%2$lld", total}}) {
        const QLatin1String plain("%lld");
        if (const qsizetype at = text.indexOf(plain); at >= 0)
            text.replace(at, plain.size(), QString::number(number));
        text.replace(positional, QString::number(number));
    }
    return text;
}

View dots(qint64 currentStep, qint64 totalSteps, const NudgeTheme& theme) {
    return HStack({.spacing = dotSize}, {ForEach(static_cast<int>(totalSteps), [&](int index) {
                      return Circle()
                          .fill(index == currentStep ? theme.accentColor : theme.contentSecondaryColor)
                          .frame({.width = dotSize, .height = dotSize});
                  })});
}

} // namespace

View StepCounterView(qint64 currentStep, qint64 totalSteps, StepCounterFormat format, const NudgeTheme& theme) {
    if (format == StepCounterFormat::dots)
        return dots(currentStep, totalSteps, theme);

    const QString key = format == StepCounterFormat::verbose ? "%lld of %lld" : "%lld/%lld";
    return Text(counterText(key, currentStep + 1, totalSteps))
        .font(resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeSmall))
        .foregroundColor(theme.contentSecondaryColor);
}

} // namespace kestrelon
