/*
 * Follows focus reports and the host's keyboard events, and publishes them as separate values.
 * Gaining focus opens editing mode, keyboard frames change just visibility and height, and both
 * ways out run through `leaveEditingMode`.
 */
#include "surveys/NudgeKeyboardEditingState.h"

#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"

namespace kestrelon {

NudgeKeyboardEditingState::NudgeKeyboardEditingState()
    : keyboardObserver_(
          hostEvents().keyboardFrameDidChange.connect([this](QRect frame) { keyboardFrameChanged(frame); })) {}

void NudgeKeyboardEditingState::textInputFocusChanged(bool focused, const std::optional<QString>& blockId) {
    if (!focused || isEditingMode.peek())
        return;
    // The mode is set last, so that whoever observes it already finds the block in place.
    isTextInputFocused.set(true);
    focusedBlockId.set(blockId);
    isEditingMode.set(true);
}

void NudgeKeyboardEditingState::endEditing() {
    resignFirstResponder();
    leaveEditingMode();
}

void NudgeKeyboardEditingState::leaveEditingMode() {
    isTextInputFocused.set(false);
    isKeyboardVisible.set(false);
    keyboardHeight.set(0);
    isEditingMode.set(false);
    focusedBlockId.set(std::nullopt);
}

void NudgeKeyboardEditingState::keyboardFrameChanged(const QRect& globalFrame) {
    const QRect covered = layoutWindow ? keyboardFrameIn(layoutWindow) : globalFrame;
    isKeyboardVisible.set(!covered.isEmpty());
    // An empty rectangle counts as a hidden keyboard.
    keyboardHeight.set(covered.isEmpty() ? 0 : covered.height());
}

} // namespace kestrelon
