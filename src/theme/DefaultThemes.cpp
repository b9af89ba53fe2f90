/*
 * Builds the default light and dark themes in three stages. The plain fields come first, and dark
 * starts as a copy of light and replaces some colours. The controls are then derived from the
 * finished fields, so that order matters. Both stages run once per mode and their result is kept,
 * while the height limits are written into a fresh copy on each request because they depend on the
 * screen.
 */
#include "theme/Colors.h"
#include "theme/NudgeTheme.h"

namespace kestrelon {
namespace {

CSSShadow defaultShadow() {
    return {.offsetY = 1, .blurRadius = 3};
}

NudgeTheme lightFields() {
    // Fields left out here keep their own initial values. The three maximum heights are among them
    // and are filled in last, by withAvailableHeight.
    return {
        .accentColor = Palette::accent,
        .fontSizeSmall = 12,
        .fontSizeBase = 14,
        .fontSizeLarge = 16,
        .fontSizeXL = 22,
        .fontWeightRegular = 400,
        .fontWeightMedium = 500,
        .fontWeightSemiBold = 600,
        .fontWeightBold = 700,
        .lineHeightNone = 1,
        .lineHeightTight = 1.2,
        .lineHeightSnug = 1.375,
        .lineHeightNormal = 1.5,
        .contentPrimaryColor = Palette::contentPrimary,
        .contentSecondaryColor = Palette::contentSecondary,
        .contentDisabledColor = Palette::contentDisabledLight,
        .linkColor = Palette::link,
        .linkVisited = Palette::linkVisited,
        .highlightColor = Palette::highlight,
        .contentErrorColor = Palette::contentError,
        .borderPrimaryColor = Palette::borderPrimaryLight,
        .borderDisabledColor = Palette::borderDisabledLight,
        .backgroundPrimaryColor = Palette::backgroundPrimaryLight,
        .backgroundSecondaryColor = Palette::backgroundSecondaryLight,
        .backgroundDisabledColor = Palette::backgroundDisabledLight,
        .formControlHeight = 32,
        .formControlCornerRadius = 6,
        .formControlPadding = 8,
        .formControlGaps = 8,
        .formControlBackgroundColor = Palette::white,
        .formControlActiveBackgroundColor = withOpacity(Palette::accent, 0.1),
        .formControlFocusRingColor = Palette::accent,
        .formControlFocusRingWidth = 3,
        .cornerRadius = 8,
        .padding = 12,
        .gaps = 8,
        .shadow = defaultShadow(),
        .modalMaxContentWidth = 360,
        .popoverMaxContentWidth = 300,
        .tooltipMaxWidth = 300,
        .checklistWidth = 360,
        .checklistMaxHeight = 500,
        .layoutCornerRadius = 100,
        .heightSmall = 16,
    };
}

NudgeTheme darkFields() {
    // Whatever is not assigned below stays as in light mode, including sizes, weights, the accent
    // and the default shadow. A new field in lightFields therefore reaches dark mode too, unless
    // it is replaced here.
    NudgeTheme theme = lightFields();
    theme.contentSecondaryColor = Palette::contentSecondaryDark;
    theme.contentDisabledColor = Palette::contentDisabledDark;
    theme.borderPrimaryColor = Palette::borderPrimaryDark;
    theme.borderDisabledColor = Palette::borderDisabledDark;
    theme.backgroundPrimaryColor = Palette::backgroundPrimaryDark;
    theme.backgroundSecondaryColor = Palette::backgroundSecondaryDark;
    theme.backgroundDisabledColor = Palette::backgroundDisabledDark;
    theme.formControlBackgroundColor = Palette::backgroundPrimaryDark;
    // The ring keeps the accent's hue, with its alpha multiplied by 0.24; light mode uses the
    // accent unchanged.
    theme.formControlFocusRingColor = withOpacity(Palette::accent, 0.24);
    return theme;
}

// Adds the controls, whose colours follow the theme's own but for two: `strong` and `quiet` content.
NudgeTheme withControls(NudgeTheme theme, const QColor& strong, const QColor& quiet) {
    // Height, padding and corner radius are not set, so each control made here starts with the
    // initial 32, 8 and 6 of FormControlTheme.
    const auto filled = [](const QColor& fill, const QColor& border, const QColor& content, double weight = 600) {
        return FormControlTheme{
            .backgroundColor = fill, .borderColor = border, .contentColor = content, .fontWeight = weight};
    };
    const auto bare = [&](const QColor& content, double weight) {
        return filled(Palette::clear, Palette::clear, content, weight);
    };
    // Reads the background and border from `theme` by reference, so both must hold the mode's
    // final colours before the first call.
    const auto raised = [&](const QColor& content, double weight = 600) {
        FormControlTheme control = filled(theme.backgroundPrimaryColor, theme.borderPrimaryColor, content, weight);
        control.shadow = defaultShadow();
        return control;
    };
    // In light mode this equals `quiet`, but in dark mode `quiet` is white while this is the dark
    // secondary colour, so the two are not interchangeable.
    const QColor secondary = theme.contentSecondaryColor;

    theme.buttonPrimary = filled(Palette::accent, Palette::accent, Palette::white);
    theme.buttonSecondary = filled(theme.backgroundPrimaryColor, theme.borderPrimaryColor, secondary);
    theme.buttonTertiary = bare(secondary, 600);
    theme.iconButtonSecondary = raised(secondary);
    theme.iconButtonTertiary = bare(quiet, 600);
    theme.inlineButton = bare(quiet, 500);
    theme.toggleButton = bare(secondary, 500);
    theme.emojiButton = raised(quiet);
    theme.numberButton = raised(strong);
    theme.starButton = raised(Palette::ratingStar);

    theme.input = raised(strong, 500);
    theme.input.placeholderColor = secondary;
    // Copies the finished input, so the placeholder colour has to be set before this line to reach
    // the other four.
    theme.textarea = theme.select = theme.radioOption = theme.checkbox = theme.input;

    theme.beacon = filled(Palette::accent, Palette::clear, Palette::clear);
    // Replaces the initial height of 32 with the theme's small height, which is 16 in both modes.
    theme.beacon.height = theme.heightSmall;
    theme.beacon.heightSmall = theme.heightSmall;
    theme.beacon.layoutCornerRadius = theme.layoutCornerRadius;
    return theme;
}

// Works on a copy, so the kept theme never holds an outdated height. With no connected scene and a
// screen 1000 high, all three limits become 950.
NudgeTheme withAvailableHeight(NudgeTheme theme) {
    theme.modalMaxHeight = theme.popoverMaxHeight = theme.tooltipMaxHeight = availableScreenHeight();
    return theme;
}

} // namespace

NudgeTheme NudgeTheme::defaultLight() {
    // Initialised on the first call only; later calls pay for the copy and the height lookup.
    static const NudgeTheme theme = withControls(lightFields(), Palette::contentPrimary, Palette::contentSecondary);
    return withAvailableHeight(theme);
}

NudgeTheme NudgeTheme::defaultDark() {
    static const NudgeTheme theme = withControls(darkFields(), Palette::white, Palette::white);
    return withAvailableHeight(theme);
}

} // namespace kestrelon
