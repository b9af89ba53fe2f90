/*
 * Wraps a view with a theme or a shadow: two functions set the value of an environment key, the
 * third hands a CSS shadow on as colour, radius and offset.
 */
#pragma once

#include "theme/NudgeTheme.h"
#include "ui/View.h"

namespace kestrelon {

// Apply these with `View::with`: `view.with(NudgeThemeModifier, theme)`.

inline View NudgeThemeModifier(const View& content, const NudgeTheme& nudgeTheme) {
    return content.environment<NudgeThemeKey>(nudgeTheme);
}

// Has a key of its own, so the view's `NudgeTheme` stays as it is.
inline View FormControlThemeModifier(const View& content, const FormControlTheme& formTheme) {
    return content.environment<FormControlThemeKey>(formTheme);
}

inline View cssShadow(const View& content, const CSSShadow& shadow) {
    return content.shadow(shadow.color, shadow.radius(), shadow.offset());
}

} // namespace kestrelon
