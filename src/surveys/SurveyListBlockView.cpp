/*
 * Draws a list question and passes presses and typed text on to a shared ListQuestion, which
 * supplies the selection and the options to display. body() keeps that object in view state and
 * hands it to either the dropdown or the button rows. Both make their choices through pressing()
 * and add a text field for a chosen "other" option. The callbacks share ownership of the question,
 * so it stays alive for as long as they do.
 */
#include "surveys/SurveyListBlockView.h"

#include "platform/Localization.h"
#include "surveys/ListQuestion.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/SurveyStyle.h"
#include "surveys/SurveyTextView.h"

#include <algorithm>

namespace kestrelon {

namespace {

using Question = std::shared_ptr<ListQuestion>;

// Both captures are copies, because the callback runs on a later press, when the caller's
// references may no longer be valid.
Callback pressing(const Question& question, const SurveyListOption& option) {
    return [question, option] { question->press(option); };
}

// The input for the free text of a chosen option; nothing for a regular one.
View otherTextField(const Question& question, const SurveyListOption& option) {
    if (!option.isOther)
        return EmptyView();
    const Binding<QString> text([question] { return question->otherText(); },
                                [question](const QString& typed) { question->otherTextChanged(typed); });
    // The field carries the uuid of the whole list question, so focus in it counts as editing this
    // question.
    return SurveyTextField{{.prompt = option.otherPlaceholder, .text = text, .blockId = question->block().uuid}};
}

View RadioButtonRow(const Environment& env, const Question& question, const SurveyListOption& option, bool isSelected) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const bool isSingle = question->isSingleChoice();
    const FormControlTheme& control = isSingle ? theme.radioOption : theme.checkbox;
    const char* radio = isSelected ? "largecircle.fill.circle" : "circle";
    const char* checkbox = isSelected ? "checkmark.square.fill" : "square";

    const View icon = Symbol(isSingle ? radio : checkbox).foregroundColor(theme.accentColor);
    const View text = Text(option.label)
                          .font(resolveFont(theme.fontFamily, control.fontWeight, theme.fontSizeBase))
                          .foregroundColor(theme.contentPrimaryColor)
                          .multilineTextAlignment(TextAlignment::leading)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    // A selected row takes its colours from the theme as a whole, an unselected one from the radio
    // or checkbox theme. A validation highlight replaces the border colour in both cases.
    const QColor fill = isSelected ? theme.formControlActiveBackgroundColor : control.backgroundColor;
    const QColor border = borderColor(env, isSelected ? theme.formControlFocusRingColor : control.borderColor);
    const View label = HStack({.spacing = theme.formControlGaps}, {icon, text})
                           .padding(theme.formControlPadding)
                           .with(controlBox, control, fill, border);

    return VStack({Button(pressing(question, option), label)
                       .accessibilityLabel(option.label)
                       .accessibilityRole(isSingle ? AccessibilityRole::radioButton : AccessibilityRole::toggle)
                       .accessibilityChecked(isSelected),
                   isSelected ? otherTextField(question, option) : EmptyView()});
}

View ListButtonGroup(const Environment& env, const Question& question) {
    const ListQuestion::Options selection = question->selection();
    // While the keyboard is up, only the row with the text input stays.
    const bool isEditing = isEditingMode(env);
    Views rows;
    for (const SurveyListOption& option : question->displayedOptions()) {
        // Options are compared by label alone, so the label acts as their identity: two options
        // with the same label would both show as selected.
        const bool isSelected = std::ranges::count(selection, option.label, &SurveyListOption::label) > 0;
        // A hidden row is replaced, not skipped, so each option keeps its index in the stack. With
        // A, B and an "other" option, editing gives empty, empty, other. The "other" row stays
        // whether or not it is selected.
        rows.push_back(isEditing && !option.isOther ? EmptyView() : RadioButtonRow(env, question, option, isSelected));
    }
    return VStack(std::move(rows));
}

Dialog optionDialog(const Question& question) {
    Dialog dialog{.title = localized("Select an option")};
    for (const SurveyListOption& option : question->displayedOptions())
        dialog.buttons.push_back({.title = option.label, .action = pressing(question, option)});
    // Cancel has no action, so it leaves the selection as it was.
    dialog.buttons.push_back({.title = localized("Cancel"), .role = ButtonRole::cancel});
    return dialog;
}

View Dropdown(const Environment& env, const Question& question) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const FormControlTheme& select = theme.select;
    const Binding<bool> showingActionSheet = env.state(false);
    const SurveyListOption selected = question->selection().value(0, {.label = "Select..."});

    const View title = Text(selected.label)
                           .font(resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeBase))
                           .foregroundColor(select.contentColor)
                           .lineLimit(1);
    const View chevron = Symbol("chevron.down").font(systemFont(12)).foregroundColor(theme.contentSecondaryColor);
    const View label = HStack({title, Spacer(), chevron})
                           .padding(Edge::horizontal, select.padding)
                           .frame({.height = select.height, .maxWidth = infinity})
                           .with(controlBox, select, select.backgroundColor, borderColor(env, select.borderColor));

    return VStack({Button([showingActionSheet] { showingActionSheet.set(true); }, label)
                       .accessibilityLabel(selected.label)
                       .confirmationDialog(showingActionSheet, optionDialog(question)),
                   otherTextField(question, selected)});
}

} // namespace

View SurveyListBlockView::body(const Environment& env) const {
    const auto store = env.object<SurveyResponseStore>();
    // Kept for the life of the view, and with it the shuffled order, unless the view is given something else to show.
    Question& question = *env.stateObject([] { return std::make_shared<Question>(); });
    // The reference points into the state slot, so the assignment replaces the stored question
    // itself. The slot starts out null, which must be tested before isFor() is called. A different
    // block or store then leads to a new ListQuestion, and later calls of body() reuse it.
    if (!question || !question->isFor(block, *store))
        question = std::make_shared<ListQuestion>(block, store, env.object<NudgeKeyboardEditingState>());
    return question->isDropdown() ? Dropdown(env, question) : ListButtonGroup(env, question);
}

} // namespace kestrelon
