/*
 * Builds the star, number, net promoter and emoji scales. Each makes its tiles with `choices`,
 * which ties a value to the selection's callback, and `RatingButton`, which draws the face in the
 * control's colors. The tiles then go to a row layout together with the width that one cell needs.
 * A click just reports its value; the highlight follows from the `rating` that the caller passes
 * in.
 */
#include "surveys/RatingScales.h"

#include "platform/Localization.h"
#include "surveys/RatingRows.h"
#include "surveys/SurveyStyle.h"

namespace kestrelon {

namespace {

// Nobody picks from more, and a scale of millions would hang the host.
constexpr qint64 highestOfferedValue = 100;
// Takes the place of the control's own padding on this scale, both in the tile and in the cell
// width computed for it. The two must agree, or the rows would be counted for tiles of another
// size.
constexpr double npsPadding = 8;

// The tile of one choice, with `face` on it.
View RatingButton(const Environment& env, Callback onPress, bool isSelected, double padding, const View& face) {
    const FormControlTheme& control = env.get<FormControlThemeKey>();
    // The colors for a selected tile are optional: where the theme has none, the tile keeps its
    // plain color.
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
    // Both ends are included, so 0 to 10 makes eleven buttons, and a `last` below `first` makes
    // none. The cap also keeps `value` within the range of an `int`.
    for (int value = first; value <= std::min(last, highestOfferedValue); ++value)
        buttons.push_back(make(value, [onSelect = selection.onSelect, value] { onSelect(value); }));
    return buttons;
}

// Of a star or a number.
double cellWidth(const NudgeTheme& theme, double padding) {
    // An estimate from the font size, not a measurement: with a padding of 8 and a base size of 16
    // it is 16 + 24 = 40.
    return 2 * padding + 1.5 * theme.fontSizeBase;
}

View endLabel(const Environment& env, const QString& text) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    return Text(text)
        .font(resolveFont(theme.fontFamily, env.get<FormControlThemeKey>().fontWeight, theme.fontSizeSmall))
        .foregroundColor(theme.contentSecondaryColor);
}

View endLabelLine(const Environment& env, const QString& text, Alignment alignment) {
    // The unlimited width gives the alignment room to move the text to its edge.
    return text.isEmpty() ? EmptyView() : endLabel(env, text).frame({.maxWidth = infinity, .alignment = alignment});
}

struct RatingLabeledNumberScale {
    enum class Kind { nps, numbers };

    Kind kind = Kind::numbers;
    qint64 options = 0;
    RatingSelection selection;
    RatingEndLabels labels;

    View body(const Environment& env) const;
};

View RatingLabeledNumberScale::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const bool isNps = kind == Kind::nps;
    const double padding = isNps ? npsPadding : env.get<FormControlThemeKey>().padding;
    // With 10 options this makes the tiles 0 to 10 for `nps`, and 1 to 10 for `numbers`.
    const Views buttons = choices(isNps ? 0 : 1, options, selection, [&](int value, Callback onPress) {
        const View number = Text(localized("%lld", {value}));
        // An unset rating equals no value, so a chosen 0 differs from no choice.
        return RatingButton(env, std::move(onPress), selection.rating == value, padding, number);
    });

    const auto layout = isNps ? RatingNPSRowsLayout : RatingFlowRowsLayout;
    // Font and color are set once on the whole layout, for the number texts inside it.
    const View numbers = layout(env, buttons, cellWidth(theme, padding))
                             .font(resolveFont(theme.fontFamily, theme.numberButton.fontWeight, theme.fontSizeBase))
                             .foregroundColor(theme.numberButton.contentColor);
    // Over several rows the scale begins at the top and ends at the bottom, and so do its labels.
    const bool wraps = ratingNeedsMultipleRows(env, std::ssize(buttons), cellWidth(theme, padding));
    // In a single row both labels share the line below the numbers.
    return VStack({.alignment = Alignment::leading, .spacing = 8},
                  {wraps ? endLabelLine(env, labels.lower, Alignment::leading) : EmptyView(), numbers,
                   wraps ? endLabelLine(env, labels.upper, Alignment::trailing) : labels});
}

} // namespace

View RatingEndLabels::body(const Environment& env) const {
    // When one text is empty it still takes its place, so the other stays at its own edge.
    return isEmpty() ? EmptyView() : HStack({endLabel(env, lower), Spacer(), endLabel(env, upper)});
}

View RatingStarView::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const double padding = env.get<FormControlThemeKey>().padding;
    const Views stars = choices(1, options, selection, [&](int value, Callback onPress) {
        // A rating of 3 fills the stars 1 to 3. An unset rating compares less than any number, so
        // it fills none.
        const bool isFilled = selection.rating >= value;
        const FormControlTheme& colors = theme.starButton;
        const View star =
            Symbol(isFilled ? "star.fill" : "star")
                .foregroundColor(isFilled ? colors.nudgeRatingStarColorSelected : colors.nudgeRatingStarColor);
        return RatingButton(env, std::move(onPress), isFilled, padding, star)
            .accessibilityLabel(localized("%lld of %lld stars", {value, options}))
            .accessibilityValue(localized(isFilled ? "Selected" : "Not selected"));
    });
    return RatingFlowRowsLayout(env, stars, cellWidth(theme, padding));
}

View RatingNumberScaleView(qint64 options, const RatingSelection& selection, const RatingEndLabels& labels) {
    return RatingLabeledNumberScale{RatingLabeledNumberScale::Kind::numbers, options, selection, labels};
}

View RatingNPSView(qint64 options, const RatingSelection& selection, const RatingEndLabels& labels) {
    return RatingLabeledNumberScale{RatingLabeledNumberScale::Kind::nps, options, selection, labels};
}

View RatingEmojiView::body(const Environment& env) const {
    const double padding = env.get<FormControlThemeKey>().padding;
    const Views buttons = choices(1, emojis.size(), selection, [&](int value, Callback onPress) {
        // An emoji hangs below the middle of its line, since it reaches into the space for descenders.
        const View face = Text(emojis[value - 1]).offset({0, -emojiContentSize / 12});
        return RatingButton(env, std::move(onPress), selection.rating == value, padding, face);
    });
    // The cell is sized by the emoji instead of the theme's base font: with a padding of 8 and the
    // default size it is 40 wide.
    return RatingFlowRowsLayout(env, buttons, 2 * padding + emojiContentSize).font(systemFont(emojiContentSize));
}

} // namespace kestrelon
