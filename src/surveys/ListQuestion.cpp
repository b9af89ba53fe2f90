/*
 * Turns presses and typing in a list question into answers in the store, and reads the selection
 * back from there. The displayed options are settled at construction: the labels in configured or
 * drawn order, then the other option. A press or an edit starts from `selection()`, works on a
 * copy and hands the whole result to `answer`. The other text is held by the object as well, so
 * that it outlasts a deselection.
 */
#include "surveys/ListQuestion.h"

#include "surveys/NudgeKeyboardEditingState.h"

#include <QRandomGenerator>

#include <algorithm>

namespace kestrelon {

namespace {

using Options = ListQuestion::Options;

// Drawn once for the block, unless its options have changed since.
QStringList shuffledLabels(const SurveyListBlock& block, NudgeKeyboardEditingState& keyboard) {
    QStringList& drawn = keyboard.drawnOrders[block.uuid];
    // Any order of the same labels passes, so a draw of B, A still serves the options A, B. The
    // empty list of a block seen for the first time fails and is drawn.
    if (!std::ranges::is_permutation(drawn, block.meta.options)) {
        drawn = block.meta.options;
        std::shuffle(drawn.begin(), drawn.end(), *QRandomGenerator::global());
    }
    return drawn;
}

Options prepareDisplayedOptions(const SurveyListBlock& block, NudgeKeyboardEditingState& keyboard) {
    const SurveyListMeta& meta = block.meta;
    Options options;
    for (const QString& label : meta.isOrderRandom ? shuffledLabels(block, keyboard) : meta.options)
        options.append({.label = label});

    const SurveyListOther other = meta.otherOption.value_or(SurveyListOther());
    if (other.enabled == true && other.label) {
        // An empty label falls back to "Other", whereas a missing one gives no extra option.
        const QString label = other.label->isEmpty() ? "Other" : *other.label;
        // Options are looked up by label, so a second one with the same label could not be told
        // from the first.
        if (!meta.options.contains(label))
            options.append({label, true, other.placeholderLabel.value_or(QString())});
    }
    return options;
}

bool holdsOther(const Options& options) {
    return std::ranges::any_of(options, &SurveyListOption::isOther);
}

// The labels and the other text of the stored answer, if it has the shape that the question writes.
StringMultiResponse storedChoices(const SurveyResponseStore& store, const QString& blockId, bool isSingleChoice) {
    if (!isSingleChoice)
        return store.multipleChoice(blockId).value_or(StringMultiResponse());
    if (const auto choice = store.singleChoice(blockId))
        return {.stringResponse = {choice->stringResponse}, .otherText = choice->otherText};
    return {};
}

} // namespace

// Both pointers must be set, since they are dereferenced here. `displayedOptions_` has to stay
// declared after `block_` and `keyboard_`, which its initializer reads.
ListQuestion::ListQuestion(SurveyListBlock block, std::shared_ptr<SurveyResponseStore> store,
                           std::shared_ptr<NudgeKeyboardEditingState> keyboard)
    : block_(std::move(block)), store_(std::move(store)), keyboard_(std::move(keyboard)),
      displayedOptions_(prepareDisplayedOptions(block_, *keyboard_)) {
    if (!selection().isEmpty())
        otherText_.set(storedChoices(*store_, block_.uuid, isSingleChoice()).otherText.value_or(QString()));
}

Options ListQuestion::selection() const {
    Options selection;
    // Stored labels that are no longer displayed are skipped, so the next answer drops them.
    for (const QString& label : storedChoices(*store_, block_.uuid, isSingleChoice()).stringResponse) {
        const auto found = std::ranges::find(displayedOptions_, label, &SurveyListOption::label);
        if (found != displayedOptions_.end())
            selection.append(*found);
    }
    return selection;
}

void ListQuestion::press(const SurveyListOption& option) {
    const Options before = selection();
    // A single choice starts from nothing, so pressing its chosen option chooses it again. A
    // multiple choice toggles: with A and B chosen, A leaves B, and C gives A, B, C.
    Options after = isSingleChoice() ? Options() : before;
    if (after.removeIf([&](const SurveyListOption& chosen) { return chosen.label == option.label; }) == 0)
        after.append(option);

    // A dropdown's answer has an other text only once something has been typed.
    const bool hasOtherText = holdsOther(after) && !(isDropdown() && otherText().isEmpty());
    answer(after, hasOtherText ? std::optional(otherText()) : std::nullopt);

    // Needs the copy taken before `answer`, as `selection()` reads the store.
    if (holdsOther(before) && !holdsOther(after))
        otherSelectionEnded();
}

void ListQuestion::otherSelectionEnded() {
    // Editing that began in another question goes on.
    if (keyboard_->isEditingMode.peek() && keyboard_->focusedBlockId.peek() == block_.uuid)
        keyboard_->endEditing();
}

void ListQuestion::otherTextChanged(const QString& text) {
    otherText_.set(text);
    if (const Options chosen = selection(); holdsOther(chosen))
        answer(chosen, text);
}

void ListQuestion::answer(const Options& selection, const std::optional<QString>& otherText) {
    if (isSingleChoice()) {
        // There is one option at this point: `press` appends to an empty list, and
        // `otherTextChanged` calls only while the other option is chosen.
        const SurveyListOption& option = selection.first();
        return store_->setResponse(StringResponse{block_.uuid, indexOf(option), option.label, otherText});
    }
    StringMultiResponse response{.blockId = block_.uuid, .otherText = otherText};
    for (const SurveyListOption& option : selection) {
        // Both lists grow in step, so equal positions describe the same option.
        response.value.append(indexOf(option));
        response.stringResponse.append(option.label);
    }
    store_->setResponse(response);
}

// The position in the configured order, never in the displayed one.
qint64 ListQuestion::indexOf(const SurveyListOption& option) const {
    // Positions count from 0, so after three configured options the other one is 3.
    return option.isOther ? block_.meta.options.size() : block_.meta.options.indexOf(option.label);
}

} // namespace kestrelon
