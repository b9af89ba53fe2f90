// The input is one theme variable a line, such as "--layout-gap:1rem".

#include "Fuzzing.h"

#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "theme/ThemeValues.h"

namespace kestrelon::fuzz {
namespace {

// Each grammar gets each value, whatever the variable is meant to hold.
void readEveryWay(const QString& name, const QString& text) {
    const auto value = convertThemeValue(text, name, CssPercentBases{390, 844, 350});
    // A text that converts to nothing is no finding; only a number or colour that does come out is
    // checked.
    if (const auto* number = value ? std::get_if<double>(&*value) : nullptr)
        require(std::isfinite(*number), "a number is finite: " + text);
    if (const auto* color = value ? std::get_if<QColor>(&*value) : nullptr)
        require(color->isValid(), "a colour is valid: " + text);

    const CSSShadow shadow = parseBoxShadow(text, Qt::black);
    for (const double length : {shadow.offsetX, shadow.offsetY, shadow.blurRadius, shadow.spreadRadius})
        require(std::isfinite(length), "a shadow is finite: " + text);
    // The result is dropped: the call only has to return without crashing or logging an error.
    parseFontFamilyList(text);
}

} // namespace

void fuzzOne(const QString& input) {
    QJsonObject variables;
    for (const QString& line : input.split('\n')) {
        // Splits at the first colon: "--a:b:c" gives "--a" and "b:c", and a line without a colon
        // is all name with an empty text.
        const QString name = line.section(':', 0, 0);
        const QString text = line.section(':', 1);
        readEveryWay(name, text);
        // A repeated name keeps its last value here, though readEveryWay has seen each one.
        variables.insert(name, text);
    }
    const QJsonObject overrides{{"varOverrides", variables}};
    // NaN is unequal to itself, which is why the check below compares the theme with itself.
    const auto theme = NudgeTheme::resolve({{"mode", "lightMode"}, {"theme", QJsonObject{{"lightMode", overrides}}}},
                                           std::nullopt, FormFactorType::modal);
    // NOLINTNEXTLINE(misc-redundant-expression)
    require(theme == theme, "no field of a theme is NaN");
}

} // namespace kestrelon::fuzz
