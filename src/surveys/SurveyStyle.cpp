/*
 * Turns the theme and the environment into the spacing, growth, box and border that survey
 * controls share.
 */
#include "surveys/SurveyStyle.h"

#include "model/SurveyResponseStore.h"
#include "surveys/NudgeKeyboardEditingState.h"

namespace kestrelon {

double questionSpacing(const NudgeTheme& theme) {
    return theme.paddingV2 ? theme.gaps : 8;
}

bool isEditingMode(const Environment& env) {
    return env.object<NudgeKeyboardEditingState>()->isEditingMode.get();
}

View growing(const View& content, bool isEditing) {
    const auto maxHeight = isEditing ? std::optional(infinity) : std::nullopt;
    return content.frame({.maxHeight = maxHeight, .alignment = Alignment::topLeading})
        .layoutPriority(isEditing ? 1 : 0);
}

// One shape serves for both fill and stroke, so the border follows the rounded corners of the
// background.
View controlBox(const View& content, const FormControlTheme& control, const QColor& fill, const QColor& border) {
    const Shape box = RoundedRectangle(control.cornerRadius);
    return content.background(box.fill(fill)).overlay(box.stroke(border)).with(cssShadow, control.shadow);
}

// The error colour wins over whatever `normal` the caller worked out, including the colours for
// focus and selection.
QColor borderColor(const Environment& env, const QColor& normal) {
    return env.get<SurveyValidationHighlightKey>() ? env.get<NudgeThemeKey>().contentErrorColor : normal;
}

} // namespace kestrelon
