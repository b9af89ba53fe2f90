#pragma once

#include "platform/TaskQueue.h"

class QWidget;

namespace kestrelon {

class NudgeKeyboardEditingState;
struct Nudge;

// Where Escape was pressed: in a nudge, or on the sign that opens it.
struct EscapeScene {
    const Nudge& nudge;
    QWidget& focusWindow;                              // the window of the widget that has the focus
    const QWidget* view = nullptr;                     // the nudge's view; hidden while folded into its sign
    NudgeKeyboardEditingState* editingState = nullptr; // null where the nudge has no text to edit
    bool isModal = false;                              // it keeps the focus, as a modal dialog does
    Task fold = {};                                    // folds an open nudge into its sign, where it has one
    Task dismiss = {};                                 // asks for the nudge to be dismissed
};

// What Escape means wherever the focus is in or on a nudge. The editing layout looks like a page of its own, so
// Escape leaves only that. An open nudge folds into its sign where it has one, else it closes where the user may
// close it. What the user may not close, or what is folded already, they may still leave for the host, unless it is
// modal. Escape never goes on to the host's own shortcuts.
void escape(const EscapeScene& scene);

} // namespace kestrelon
