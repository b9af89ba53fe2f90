#pragma once

#include "theme/CSSShadow.h"
#include "theme/Palette.h"

namespace kestrelon {

// The look of one kind of control. The initial values are those of a control outside any theme.
struct FormControlTheme {
    double height = 32;
    std::optional<double> width;
    double padding = 8;
    double cornerRadius = 6;
    QColor backgroundColor = Palette::white;
    QColor borderColor = Palette::borderPrimaryLight;
    QColor contentColor = Palette::contentPrimary;
    double fontWeight = 600;
    CSSShadow shadow;
    std::optional<QColor> placeholderColor;
    std::optional<QColor> baseAccent;
    std::optional<QColor> activeBackgroundColor;
    std::optional<QColor> nudgeRatingStarColor;
    std::optional<QColor> nudgeRatingStarColorSelected;
    std::optional<double> layoutCornerRadius; // The beacon only.
    std::optional<double> heightSmall;        // The beacon only.

    bool operator==(const FormControlTheme&) const = default;
};

struct FormControlThemeKey {
    using Value = FormControlTheme;
    static Value defaultValue() { return {}; }
};

} // namespace kestrelon
