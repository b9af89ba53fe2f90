/*
 * Turns one content block into a question: a label row above the control of the block's kind. The
 * block's uuid decides whether anything is shown at all and is the key under which the answer
 * store flags a question. That flag travels down through the environment, where the controls'
 * border colour picks it up. The keyboard editing state affects both the label text and the height
 * that the question claims.
 */
#include "surveys/SurveyBlockView.h"

#include "model/SurveyResponseStore.h"
#include "surveys/SurveyListBlockView.h"
#include "surveys/SurveyRatingBlockView.h"
#include "surveys/SurveyStyle.h"
#include "surveys/SurveyTextView.h"

namespace kestrelon {

namespace {

// While a text is edited its placeholder is gone, so the prompt stands in for a missing label.
QString labelText(const ContentBlock& block, bool isEditing) {
    // The kind is told by the fields that a block has. The prompt test must come first, since text
    // blocks have a uuid too and would lose the fallback in the second branch. With an empty label
    // and the prompt "Your name", the row is absent at rest and reads "Your name" during editing.
    return block.visit([&](const auto& question) -> QString {
        if constexpr (requires { question.meta.prompt; })
            return question.meta.label.isEmpty() && isEditing ? question.meta.prompt : question.meta.label;
        else if constexpr (requires { question.uuid; })
            return question.meta.label;
        else
            return {};
    });
}

View control(const ContentBlock& block) {
    if (const auto* text = block.get<SurveyTextBlock>())
        return SurveyTextView(*text);
    if (const auto* text = block.get<SurveyTextShortBlock>())
        return SurveyTextShortView(*text);
    if (const auto* rating = block.get<SurveyRatingBlock>())
        return SurveyRatingBlockView{*rating};
    if (const auto* list = block.get<SurveyListBlock>())
        return SurveyListBlockView{*list};
    return EmptyView();
}

} // namespace

View SurveyBlockView::body(const Environment& env) const {
    const std::optional<QString> blockId = block.uuid();
    if (!blockId)
        return EmptyView();

    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const bool isEditing = isEditingMode(env);
    const bool isHighlighted = env.object<SurveyResponseStore>()->highlightedBlockIds.get().contains(*blockId);
    const QString label = labelText(block, isEditing);
    const View labelRow = Text(label)
                              .font(resolveFont(theme.fontFamily, theme.fontWeightSemiBold, theme.fontSizeBase))
                              .foregroundColor(theme.contentSecondaryColor)
                              .fixedSize(false, true)
                              .frame({.maxWidth = infinity, .alignment = Alignment::leading});

    return VStack({.alignment = Alignment::leading, .spacing = questionSpacing(theme)},
                  {label.isEmpty() ? EmptyView() : labelRow, control(block)})
        .environment<SurveyValidationHighlightKey>(isHighlighted)
        .with(growing, isEditing);
}

} // namespace kestrelon
