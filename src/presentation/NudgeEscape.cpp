#include "presentation/NudgeEscape.h"

#include "model/Nudge.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "ui/tree/FocusHistory.h"
#include "views/NudgeActions.h"

#include <QWidget>

namespace kestrelon {

void escape(const EscapeScene& scene, NudgeActions& actions) {
    if (scene.editingState && scene.editingState->isEditingMode.peek())
        return scene.editingState->endEditing();
    const bool isOpen = scene.view && scene.view->isVisible();
    if (isOpen && scene.fold)
        return scene.fold();
    if (isOpen && scene.nudge.isDismissible)
        return actions.dismissNudge(scene.nudge);
    if (!scene.isModal)
        ui::giveFocusToHost(scene.focusWindow);
}

} // namespace kestrelon
