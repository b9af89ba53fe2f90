/*
 * Connects written questions to the answer store and shows how far a text exceeds the length
 * limit. The long and the short question differ only in isMultiline: both become a TextQuestion,
 * whose binding reads the text from the store and writes each edit back as a response.
 * SurveyTextField accepts any binding, so the free text of a list question can use the same input
 * and counter.
 */
#include "surveys/SurveyTextView.h"

#include "model/SurveyResponseStore.h"
#include "support/Graphemes.h"
#include "surveys/SurveyStyle.h"

namespace kestrelon {

namespace {

View SurveyTextLengthError(const NudgeTheme& theme, qsizetype overage) {
    return Text('-' + QString::number(overage))
        .font(resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeSmall))
        .foregroundColor(theme.contentErrorColor)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

struct TextQuestion {
    QString blockId;
    QString prompt;
    bool isMultiline = false;

    View body(const Environment& env) const;
    bool operator==(const TextQuestion&) const = default;
};

View TextQuestion::body(const Environment& env) const {
    const auto store = env.object<SurveyResponseStore>();
    // The callbacks copy the store pointer and blockId instead of capturing `this`, as they can
    // outlive the view value. A question without an answer reads as empty text.
    const Binding<QString> text([store, blockId = blockId] { return store->textValue(blockId).value_or(QString()); },
                                [store, blockId = blockId](const QString& typed) {
                                    store->setResponse(
                                        StringResponse{.blockId = blockId, .value = typed, .stringResponse = typed});
                                });
    // The engine hears of a restored text once more.
    const auto resend = [text] {
        // Empty text is not sent, so merely showing an unanswered question stores no answer for
        // it.
        if (!text.get().isEmpty())
            text.set(*text);
    };
    return View(SurveyTextField{{prompt, text, isMultiline, blockId}})
        .with(growing, isMultiline && isEditingMode(env))
        .onAppear(resend);
}

} // namespace

View SurveyTextView(const SurveyTextBlock& block) {
    return TextQuestion{.blockId = block.uuid, .prompt = block.meta.prompt, .isMultiline = true};
}

View SurveyTextShortView(const SurveyTextShortBlock& block) {
    return TextQuestion{.blockId = block.uuid, .prompt = block.meta.prompt, .isMultiline = false};
}

View SurveyTextField::body(const Environment& env) const {
    const QString& text = *input.text;
    // Counted again from the change on only, so that a key costs the same at the end of a long answer.
    const auto tally = env.stateObject([] { return std::make_shared<GraphemeTally>(); });
    // The cheaper test comes first, so a text within the limit never reaches the tally. If the
    // limit were 100, a text of 103 graphemes would give an overage of 3, shown as "-3".
    const qsizetype overage = hasMoreGraphemesThan(text, maxAnswerLength) ? tally->count(text) - maxAnswerLength : 0;
    return VStack({.alignment = Alignment::leading, .spacing = 4},
                  {View(input).with(growing, input.isMultiline && isEditingMode(env)),
                   overage > 0 ? SurveyTextLengthError(env.get<NudgeThemeKey>(), overage) : EmptyView()});
}

} // namespace kestrelon
