/*
 * Builds the look of each kind of control from the written theme variables. A value is looked up
 * in the component's own overrides, then in the theme's variables, and last in a fallback, mostly
 * from the mode's default theme. Most builders set colours and weight first and pass the result
 * through one shared step for size and shadow; some then adjust what another builder returned, so
 * their assignments must come after that call.
 */
#include "theme/FormControlBuilders.h"

namespace kestrelon {

namespace {

// Height, padding and corner radius fall back to what the incoming theme holds. The callers pass a
// newly made control, so with no variables written these are 32, 8 and 6.
FormControlTheme applyFormControlVariables(FormControlTheme theme, const ComponentValues& values) {
    theme.height = values.number("--form-control-height", theme.height);
    // Has no fallback: an unset variable leaves the width empty, as it does the two optional
    // colours below.
    theme.width = values.find<double>("--form-control-width");
    theme.padding = values.number("--form-control-padding-x", theme.padding);
    theme.cornerRadius = values.number("--layout-radius-button", theme.cornerRadius);
    // Without a written shadow the control gets the zero shadow, even where the default theme's
    // control has one. Only the shadow's colour falls back.
    theme.shadow = parseBoxShadow(values.find<QString>("--form-control-shadow"),
                                  values.color("--form-control-shadow-color", theme.shadow.color));
    theme.baseAccent = values.find<QColor>("--base-accent");
    theme.activeBackgroundColor = values.find<QColor>("--form-control-active-background");
    return theme;
}

double semiboldWeight(const ComponentValues& values, double fallback = 600) {
    return values.number("--font-weight-semibold", fallback);
}

double mediumWeight(const ComponentValues& values, const NudgeTheme& base) {
    return values.number("--font-weight-medium", base.fontWeightMedium);
}

// `prefix` begins the button's three colour variables.
FormControlTheme buttonTheme(const ComponentValues& values, const QString& prefix, const FormControlTheme& fallback) {
    // Only colours and weight come from `fallback`; its other fields are not carried over. With
    // the prefix "--button-primary", the background is read from "--button-primary-background".
    return applyFormControlVariables(
        {
            .backgroundColor = values.color(prefix + "-background", fallback.backgroundColor),
            .borderColor = values.color(prefix + "-border-color", fallback.borderColor),
            .contentColor = values.color(prefix + "-content", fallback.contentColor),
            .fontWeight = semiboldWeight(values, fallback.fontWeight),
        },
        values);
}

} // namespace

FormControlTheme primaryButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    return buttonTheme(values, "--button-primary", base.buttonPrimary);
}

// Serves the secondary icon button as well, which therefore falls back to the colours of
// buttonSecondary and not to those of iconButtonSecondary.
FormControlTheme secondaryButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    return buttonTheme(values, "--button-secondary", base.buttonSecondary);
}

FormControlTheme tertiaryButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    return buttonTheme(values, "--button-tertiary", base.buttonTertiary);
}

// Skips the shared step, so the form control variables for height, padding, radius and shadow have
// no effect on this button.
FormControlTheme inlineButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    return {
        .backgroundColor = Palette::clear,
        .borderColor = Palette::clear,
        .contentColor = values.color("--content-primary", base.contentPrimaryColor),
        .fontWeight = mediumWeight(values, base),
    };
}

FormControlTheme toggleButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    FormControlTheme theme = tertiaryButtonTheme(values, base);
    // Must follow the call above, which has already set the semibold weight. With neither weight
    // variable written, this turns 600 into 500.
    theme.fontWeight = mediumWeight(values, base);
    return theme;
}

// Also the starting point for the star button and the inputs, so a change here reaches those too.
FormControlTheme ratingButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    return applyFormControlVariables(
        {
            .backgroundColor = values.color("--form-control-background", base.backgroundPrimaryColor),
            .borderColor = values.color("--form-control-border-color", base.borderPrimaryColor),
            .contentColor = values.color("--content-primary", base.contentPrimaryColor),
            .fontWeight = semiboldWeight(values),
        },
        values);
}

FormControlTheme starButtonTheme(const ComponentValues& values, const NudgeTheme& base) {
    FormControlTheme theme = ratingButtonTheme(values, base);
    // Replaces the colour read from "--content-primary", so that variable does not tint the stars.
    theme.contentColor = Palette::ratingStar;
    theme.nudgeRatingStarColor = values.color("--nudge-rating-star-color", Palette::ratingStar);
    // Only the component itself can set this one.
    theme.nudgeRatingStarColorSelected =
        themeValue<QColor>(values.overrides, "--nudge-rating-star-color-selected").value_or(Palette::ratingStar);
    return theme;
}

FormControlTheme inputControlTheme(const ComponentValues& values, const NudgeTheme& base) {
    FormControlTheme theme = ratingButtonTheme(values, base);
    theme.contentColor = values.color("--content-primary", Palette::ratingStar);
    theme.fontWeight = mediumWeight(values, base);
    theme.placeholderColor = values.color("--content-secondary", base.contentSecondaryColor);
    return theme;
}

FormControlTheme beaconTheme(const ComponentValues& values, const NudgeTheme& base) {
    // Starts from the complete default beacon, so the clear border and content colours stay, and
    // no variable can change them here.
    FormControlTheme theme = base.beacon;
    theme.backgroundColor = values.color("--base-accent", base.accentColor);
    // Both heights take the same value, so they cannot drift apart; with the variable unset each
    // is 16.
    theme.heightSmall = theme.height = values.number("--height-small", base.heightSmall);
    theme.layoutCornerRadius = values.number("--layout-radius-circle", base.layoutCornerRadius);
    return theme;
}

} // namespace kestrelon
