/*
 * Draws one button from the values its owner gives it and keeps a single piece of state, whether
 * the validation tooltip is showing. While the button is disabled and has a message, a transparent
 * layer on top takes the taps. Its handler first runs the owner's callback, then shows the tooltip
 * and schedules hiding it.
 */
#include "views/step/ButtonView.h"

#include "platform/MainQueue.h"
#include "support/ShownText.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "theme/ThemeModifiers.h"
#include "ui/Controls.h"
#include "ui/Text.h"
#include "views/shared/TooltipBubble.h"

namespace kestrelon {

namespace {

// Without padding. With a padding of 10 a button is at least 2 * 10 + 16 = 36 high, or
// `look.height` if that is more.
constexpr double minLabelHeight = 16;
// A longer label ends in an ellipsis, so that the buttons leave the step its text; a screen reader reads it whole.
constexpr int maxLabelLines = 3;
constexpr Seconds tooltipDuration = 3s;

} // namespace

View ButtonView::body(const Environment& env) const {
    const Binding<bool> showValidationTooltip = env.state(false);
    // Only a missing title becomes "Continue"; an empty one does not. The visible label is
    // trimmed, while the accessibility label and the identifier use the name untrimmed.
    const QString name = shownText(title.value_or("Continue"));
    return Button(onTap, label(name.trimmed(), env.get<NudgeThemeKey>()))
        .disabled(disabled)
        .accessibilityIdentifier("nudgeButton_" + name)
        .accessibilityLabel(name)
        .overlay(disabled && validationMessage ? tapCatcher(showValidationTooltip) : EmptyView())
        .overlay(
            TooltipBubble(*showValidationTooltip, validationMessage, Qt::white, QColor::fromRgbF(0, 0, 0, 0.9F), 14),
            Alignment::top);
}

const FormControlTheme& ButtonView::buttonTheme(const NudgeTheme& theme) const {
    if (buttonType == ButtonType::primary)
        return theme.buttonPrimary;
    // Whatever is neither primary nor tertiary gets the secondary look.
    return buttonType == ButtonType::tertiary ? theme.buttonTertiary : theme.buttonSecondary;
}

View ButtonView::label(const QString& text, const NudgeTheme& theme) const {
    const FormControlTheme& look = buttonTheme(theme);
    const Shape outline = RoundedRectangle(look.cornerRadius);
    return Text(text)
        .font(resolveFont(theme.fontFamily, look.fontWeight, theme.fontSizeBase))
        .multilineTextAlignment(TextAlignment::center)
        .lineLimit(maxLabelLines)
        .padding(look.padding)
        .frame({.maxWidth = infinity, .minHeight = std::max(look.height, 2 * look.padding + minLabelHeight)})
        .foregroundColor(disabled ? theme.contentDisabledColor : look.contentColor)
        .background(outline.fill(disabled ? theme.backgroundDisabledColor : look.backgroundColor))
        .overlay(outline.stroke(disabled ? theme.borderDisabledColor : look.borderColor))
        .with(cssShadow, look.shadow);
}

View ButtonView::tapCatcher(const Binding<bool>& showValidationTooltip) const {
    // The closures hold their own copies of the callback and the binding instead of `this`,
    // because this view value may be gone when a tap or the timer runs them.
    return ColorView(Qt::transparent)
        .onTapGesture([onTap = onDisabledValidationTap, showValidationTooltip] {
            if (onTap)
                onTap();
            showValidationTooltip.set(true);
            MainQueue::after(tooltipDuration, [showValidationTooltip] { showValidationTooltip.set(false); }).detach();
        })
        .accessibilityHidden();
}

} // namespace kestrelon
