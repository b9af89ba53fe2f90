/*
 * Reads the stored rating of a question, draws the scale for its type and writes an answer on each
 * selection. The view keeps no rating of its own: body() takes it from the store, and onSelect
 * puts the next one there. answerFor() and storedRating() both branch on the rating type and must
 * stay in step, or a written answer would not be found again.
 */
#include "surveys/SurveyRatingBlockView.h"

#include "model/SurveyResponseStore.h"
#include "surveys/RatingRows.h"
#include "surveys/RatingScales.h"
#include "surveys/SurveyStyle.h"

namespace kestrelon {

namespace {

SurveyResponse answerFor(const SurveyRatingBlock& block, int value) {
    const SurveyRatingMeta& meta = block.meta;
    // Ratings count from 1 but the emoji list from 0, so a rating of 3 stores the text at index 2.
    if (meta.type == SurveyRatingType::emojis)
        return StringResponse{.blockId = block.uuid, .value = value, .stringResponse = meta.emojis->at(value - 1)};
    if (meta.type == SurveyRatingType::nps)
        return NumberOrNpsResponse{block.uuid, SurveyResponseType::nps, value, std::nullopt, meta.options};
    // Stars store a single star whatever the rating, while a number scale stores the digits, such
    // as "4" for 4.
    const QString text = meta.type == SurveyRatingType::stars ? QString(u'\u2B50') : QString::number(value);
    return NumberOrNpsResponse{block.uuid, SurveyResponseType::number, value, text, meta.options};
}

std::optional<qint64> storedRating(const SurveyRatingBlock& block, const SurveyResponseStore& store) {
    if (block.meta.type == SurveyRatingType::emojis) {
        const auto choice = store.emojiRating(block.uuid);
        return choice ? std::optional(choice->value) : std::nullopt;
    }
    return block.meta.type == SurveyRatingType::nps ? store.npsRating(block.uuid) : store.numberRating(block.uuid);
}

View labeledScale(const SurveyRatingMeta& meta, const RatingSelection& selection, const NudgeTheme& theme) {
    const RatingEndLabels labels{meta.lowerLabel, meta.upperLabel};
    // Emoji and star scales get the end labels stacked under them here. The other two receive the
    // labels as an argument instead.
    const auto aboveLabels = [&](const View& scale, const FormControlTheme& control) {
        return VStack({.alignment = Alignment::leading, .spacing = questionSpacing(theme)},
                      {scale.with(FormControlThemeModifier, control), labels});
    };

    if (meta.type == SurveyRatingType::emojis)
        return aboveLabels(RatingEmojiView{meta.emojis.value_or(QStringList()), selection}, theme.emojiButton);
    if (meta.type == SurveyRatingType::stars)
        return aboveLabels(RatingStarView{meta.options, selection}, theme.starButton);
    const auto scale = meta.type == SurveyRatingType::nps ? RatingNPSView : RatingNumberScaleView;
    return scale(meta.options, selection, labels).with(FormControlThemeModifier, theme.numberButton);
}

} // namespace

View SurveyRatingBlockView::body(const Environment& env) const {
    const auto store = env.object<SurveyResponseStore>();
    // The callback holds its own copies of the store pointer and the block, since it can run after
    // this view value is gone.
    const RatingSelection selection{
        .rating = storedRating(block, *store),
        .onSelect = [store, block = block](int value) { store->setResponse(answerFor(block, value)); },
    };
    return labeledScale(block.meta, selection, env.get<NudgeThemeKey>()).with(keepingRowsInSight);
}

} // namespace kestrelon
