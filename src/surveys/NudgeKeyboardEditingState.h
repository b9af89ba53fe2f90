#pragma once

#include "support/Published.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kestrelon {

// Whether a text input of one hosted nudge is being edited, and how much of its window the on-screen keyboard takes.
// It only records facts and lays nothing out. An environment object of every step view; main thread only.
class NudgeKeyboardEditingState {
public:
    NudgeKeyboardEditingState();

    // A text input has taken the focus since editing began.
    Published<bool> isTextInputFocused;
    Published<bool> isKeyboardVisible;
    // Of the part of the keyboard that covers `layoutWindow`.
    Published<double> keyboardHeight;
    // Entered when a text input gains the focus; left only by `endEditing` and `leaveEditingMode`.
    Published<bool> isEditingMode;
    // Each increment asks the input of `focusedBlockId` to take the focus again.
    Published<int> focusRestoreTrigger;
    // The question whose input began the editing.
    Published<std::optional<QString>> focusedBlockId;

    // Without one, the whole keyboard counts.
    QPointer<QWidget> layoutWindow;

    // The orders that shuffled list questions drew, by block. Editing builds the questions anew, and a question keeps
    // the order that it first showed in for as long as the nudge's views.
    QHash<QString, QStringList> drawnOrders;

    // Only the first gain of focus counts; a loss changes nothing.
    void textInputFocusChanged(bool focused, const std::optional<QString>& blockId);
    // Takes the focus from whichever text input has it, and resets all but `focusRestoreTrigger`.
    void endEditing();
    // The same for when the focus has moved on by itself: an input of the host that has it now keeps it.
    void leaveEditingMode();

private:
    void keyboardFrameChanged(const QRect& globalFrame);

    Subscription keyboardObserver_;
};

} // namespace kestrelon
