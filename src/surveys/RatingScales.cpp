#include "surveys/RatingScales.h"

#include "platform/Localization.h"
#include "surveys/RatingRows.h"
#include "surveys/StepEnvironment.h"
#include "surveys/SurveyStyle.h"

namespace kestrelon {

namespace {

// Nobody picks from more, and a scale of millions would hang the host.
constexpr qint64 highestOfferedValue = 100;
constexpr double npsPadding = 8;

// The tile of one choice, with `face` on it.
View RatingButton(const Environment& env, Callback onPress, bool isSelected, double padding, const View& face) {
    const FormControlTheme& control = env.get<FormControlThemeKey>();
    const QColor fill = (isSelected ? control.activeBackgroundColor : std::nullopt).value_or(control.backgroundColor);
    const QColor border = (isSelected ? control.baseAccent : std::nullopt).value_or(control.borderColor);
    const View tile = face.fixedSize()
                          .padding(padding)
                          .frame({.minWidth = 0, .maxWidth = infinity, .minHeight = control.height})
                          .with(controlBox, control, fill, borderColor(env, border));
    return Button(std::move(onPress), tile).fixedSize(false, true).accessibilityChecked(isSelected);
}

// `make(value, onPress)` for each value from `first` to `last`.
Views choices(int first, qint64 last, const RatingSelection& selection,
              const std::function<View(int, Callback)>& make) {
    Views buttons;
    for (int value = first; value <= std::min(last, highestOfferedValue); ++value)
        buttons.push_back(make(value, [onSelect = selection.onSelect, value] { onSelect(value); }));
    return buttons;
}

RatingRows ratingRows(const Environment& env, double padding, double contentWidth) {
    return {env.get<NudgeThemeKey>(), env.get<NudgeStepKey>(), 2 * padding + contentWidth};
}

double glyphWidth(const NudgeTheme& theme) {
    return 1.5 * theme.fontSizeBase;
}

View endLabel(const Environment& env, const QString& text) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    return Text(text)
        .font(resolveFont(theme.fontFamily, env.get<FormControlThemeKey>().fontWeight, theme.fontSizeSmall))
        .foregroundColor(theme.contentSecondaryColor);
}

View endLabelLine(const Environment& env, const QString& text, Alignment alignment) {
    return text.isEmpty() ? EmptyView() : endLabel(env, text).frame({.maxWidth = infinity, .alignment = alignment});
}

} // namespace

View RatingEndLabels::body(const Environment& env) const {
    return isEmpty() ? EmptyView() : HStack({endLabel(env, lower), Spacer(), endLabel(env, upper)});
}

View RatingStarView::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const double padding = env.get<FormControlThemeKey>().padding;
    const Views stars = choices(1, options, selection, [&](int value, Callback onPress) {
        const bool isFilled = selection.rating >= value;
        const FormControlTheme& colors = theme.starButton;
        const View star =
            Symbol(isFilled ? "star.fill" : "star")
                .foregroundColor(isFilled ? colors.nudgeRatingStarColorSelected : colors.nudgeRatingStarColor);
        return RatingButton(env, std::move(onPress), isFilled, padding, star)
            .accessibilityLabel(localized("%1 of %2 stars").arg(QString::number(value), QString::number(options)))
            .accessibilityValue(localized(isFilled ? "Selected" : "Not selected"));
    });
    return ratingRows(env, padding, glyphWidth(theme)).flow(stars);
}

View RatingLabeledNumberScale::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const bool isNps = kind == Kind::nps;
    const double padding = isNps ? npsPadding : env.get<FormControlThemeKey>().padding;
    const Views buttons = choices(isNps ? 0 : 1, options, selection, [&](int value, Callback onPress) {
        return RatingButton(env, std::move(onPress), selection.rating == value, padding, Text(QString::number(value)));
    });

    const RatingRows rows = ratingRows(env, padding, glyphWidth(theme));
    const View numbers = (isNps ? rows.halves(buttons) : rows.flow(buttons))
                             .font(resolveFont(theme.fontFamily, theme.numberButton.fontWeight, theme.fontSizeBase))
                             .foregroundColor(theme.numberButton.contentColor);
    // Over several rows the scale begins at the top and ends at the bottom, and so do its labels.
    const bool wraps = rows.needsMultipleRows(static_cast<int>(buttons.size()));
    return VStack({.alignment = Alignment::leading, .spacing = 8},
                  {wraps ? endLabelLine(env, labels.lower, Alignment::leading) : EmptyView(), numbers,
                   wraps ? endLabelLine(env, labels.upper, Alignment::trailing) : labels});
}

View RatingEmojiView::body(const Environment& env) const {
    const double padding = env.get<FormControlThemeKey>().padding;
    const Views buttons = choices(1, emojis.size(), selection, [&](int value, Callback onPress) {
        // An emoji hangs below the middle of its line, since it reaches into the space for descenders.
        const View face = Text(emojis[value - 1]).offset({0, -emojiContentSize / 12});
        return RatingButton(env, std::move(onPress), selection.rating == value, padding, face);
    });
    return ratingRows(env, padding, emojiContentSize).flow(buttons).font(systemFont(emojiContentSize));
}

} // namespace kestrelon
