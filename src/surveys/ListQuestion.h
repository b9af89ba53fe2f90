#pragma once

#include "model/ContentBlock.h"
#include "model/SurveyResponseStore.h"

namespace kestrelon {

class NudgeKeyboardEditingState;

// Options are told apart by their labels alone.
struct SurveyListOption {
    QString label;
    // The extra option that is answered with free text.
    bool isOther = false;
    QString otherPlaceholder;
};

// The choices of one list question on screen and the answers they make. The selection is whatever the answer store
// holds, so it survives the view; a view's body that reads it is rebuilt when it changes.
class ListQuestion {
public:
    using Options = QList<SurveyListOption>;

    ListQuestion(SurveyListBlock block, std::shared_ptr<SurveyResponseStore> store,
                 std::shared_ptr<NudgeKeyboardEditingState> keyboard);

    const SurveyListBlock& block() const { return block_; }
    bool isFor(const SurveyListBlock& block, const SurveyResponseStore& store) const {
        return &store == store_.get() && block == block_;
    }
    bool isDropdown() const { return block_.meta.displayType == "dropdown"; }
    // A dropdown is always a single choice.
    bool isSingleChoice() const { return isDropdown() || block_.meta.listType == "single"; }

    // Shuffled once if the question says so; the other option is last.
    const Options& displayedOptions() const { return displayedOptions_; }
    // In the order in which they were chosen.
    Options selection() const;
    // Chooses an option; in a multiple choice, takes it back if it was chosen.
    void press(const SurveyListOption& option);

    // Kept while the other option is not chosen, but then no part of the answer.
    const QString& otherText() const { return otherText_.get(); }
    void otherTextChanged(const QString& text);

private:
    void otherSelectionEnded();
    void answer(const Options& selection, const std::optional<QString>& otherText);
    qint64 indexOf(const SurveyListOption& option) const;

    SurveyListBlock block_;
    std::shared_ptr<SurveyResponseStore> store_;
    std::shared_ptr<NudgeKeyboardEditingState> keyboard_;
    Options displayedOptions_;
    Published<QString> otherText_;
};

} // namespace kestrelon
