#pragma once

#include "theme/FormControlTheme.h"
#include "theme/ThemeValues.h"

namespace kestrelon {

// The theme object of a render with its variables merged, their var() references replaced and the overrides of each
// component gathered. That is most of the work, grows with the theme and needs no screen, so the engine's thread
// prepares it, and the main thread reads only the few values that a step uses. Any thread.
struct ThemeData {
    QJsonObject definition;
    // As written, and the texts of those whose references were replaced.
    QJsonObject variables;
    ReplacedThemeTexts replaced;
    // The overrides of each component by its name, such as "primaryButton".
    QJsonObject components;
    // Tells preparations apart, so that the main thread never compares two large themes value by value.
    quint64 preparation = 0;

    // The last one is kept for each thread, as the engine sends the same theme with every render.
    static ThemeData prepare(const QJsonObject& definition);
    // Prepared anew, and kept nowhere: for a thread that prepares a theme now and then, such as the background queue.
    static ThemeData prepared(const QJsonObject& definition);

    // The same preparation, so the same definition and variables.
    bool operator==(const ThemeData& other) const { return preparation == other.preparation; }
};

// The resolved look of a step. Lengths are points, weights are CSS weights and line heights are multiples of the font
// size. Every number is finite, but may be zero, negative or huge. Main thread only, for it depends on the screen.
struct NudgeTheme {
    QColor accentColor;
    std::optional<QString> fontFamily;
    double fontSizeSmall = 0;
    double fontSizeBase = 0;
    double fontSizeLarge = 0;
    double fontSizeXL = 0;
    double fontWeightRegular = 0;
    double fontWeightMedium = 0;
    double fontWeightSemiBold = 0;
    double fontWeightBold = 0;
    double lineHeightNone = 0;
    double lineHeightTight = 0;
    double lineHeightSnug = 0;
    double lineHeightNormal = 0;

    QColor contentPrimaryColor;
    QColor contentSecondaryColor;
    QColor contentDisabledColor;
    QColor linkColor;
    QColor linkVisited;
    QColor highlightColor;
    QColor contentErrorColor;
    QColor borderPrimaryColor;
    QColor borderDisabledColor;
    QColor backgroundPrimaryColor;
    QColor backgroundSecondaryColor;
    QColor backgroundDisabledColor;

    double formControlHeight = 0;
    double formControlCornerRadius = 0;
    double formControlPadding = 0;
    double formControlGaps = 0;
    CSSShadow formControlShadow;
    QColor formControlBackgroundColor;
    QColor formControlActiveBackgroundColor;
    QColor formControlFocusRingColor;
    double formControlFocusRingWidth = 0;

    double cornerRadius = 0;
    double padding = 0;
    std::optional<double> paddingV2;
    double gaps = 0;
    CSSShadow shadow;
    double modalMaxContentWidth = 0;
    std::optional<double> modalMaxHeight;
    double popoverMaxContentWidth = 0;
    std::optional<double> popoverMaxHeight;
    double tooltipMaxWidth = 0;
    double tooltipMaxHeight = 0;
    double checklistWidth = 0;
    double checklistMaxHeight = 0;
    double layoutCornerRadius = 0;
    double heightSmall = 0;

    FormControlTheme buttonPrimary;
    FormControlTheme buttonSecondary;
    FormControlTheme buttonTertiary;
    FormControlTheme iconButtonSecondary;
    FormControlTheme iconButtonTertiary;
    FormControlTheme inlineButton;
    FormControlTheme toggleButton;
    FormControlTheme emojiButton;
    FormControlTheme numberButton;
    FormControlTheme starButton;
    FormControlTheme input;
    FormControlTheme textarea;
    FormControlTheme select;
    FormControlTheme radioOption;
    FormControlTheme checkbox;
    FormControlTheme beacon;

    // Resolves the theme object of a render over the default theme of its mode. It never fails: what is missing or
    // unusable falls back. Without `percentBases`, percentages refer to the screen. Main thread.
    static NudgeTheme resolve(const ThemeData& themeData, const std::optional<CssPercentBases>& percentBases,
                              FormFactorType formFactorType);
    static NudgeTheme resolve(const QJsonObject& themeData, const std::optional<CssPercentBases>& percentBases,
                              FormFactorType formFactorType);

    // Their three maximum heights are the available height at the call, for the host's window may be resized.
    static NudgeTheme defaultLight();
    static NudgeTheme defaultDark();

    bool operator==(const NudgeTheme&) const = default;
};

struct NudgeThemeKey {
    using Value = NudgeTheme;
    static Value defaultValue() { return NudgeTheme::defaultLight(); }
};

// The height of the screen inside the host's safe area; 95 % of it while the host shows no window. While a dialog is
// in front that is smaller than its scene's own window, that window's.
double availableScreenHeight();

} // namespace kestrelon
