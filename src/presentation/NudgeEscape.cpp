/*
 * Takes back one thing per press, from the inside out: text editing first, then the open nudge,
 * then the focus itself.
 */
#include "presentation/NudgeEscape.h"

#include "model/Nudge.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "ui/tree/FocusHistory.h"

#include <QWidget>

namespace kestrelon {

void escape(const EscapeScene& scene) {
    if (scene.editingState && scene.editingState->isEditingMode.peek())
        return scene.editingState->endEditing();
    const bool isOpen = scene.view && scene.view->isVisible();
    if (isOpen && scene.fold)
        return scene.fold();
    if (isOpen && scene.nudge.isDismissible && scene.dismiss)
        return scene.dismiss();
    // Folded or without a view, the scene comes here whatever tasks it carries.
    if (!scene.isModal)
        ui::giveFocusToHost(scene.focusWindow);
}

} // namespace kestrelon
