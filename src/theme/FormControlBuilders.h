#pragma once

#include "theme/NudgeTheme.h"

namespace kestrelon {

// The values that one component sees: its own overrides first, then the theme's variables.
struct ComponentValues {
    const WrittenThemeVariables& variables;
    WrittenThemeVariables overrides;

    template <class T>
    std::optional<T> find(const QString& name) const {
        const auto own = themeValue<T>(overrides, name);
        return own ? own : themeValue<T>(variables, name);
    }

    QColor color(const QString& name, const QColor& fallback) const { return find<QColor>(name).value_or(fallback); }
    double number(const QString& name, double fallback) const { return find<double>(name).value_or(fallback); }
};

// `base` is the default theme of the mode, not the theme that is being resolved.

FormControlTheme primaryButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme secondaryButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme tertiaryButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme inlineButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme toggleButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme ratingButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme starButtonTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme inputControlTheme(const ComponentValues& values, const NudgeTheme& base);
FormControlTheme beaconTheme(const ComponentValues& values, const NudgeTheme& base);

} // namespace kestrelon
