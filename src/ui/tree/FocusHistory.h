#pragma once

class QWidget;

// A hosting view only borrows the keyboard focus. Left to itself, Qt would hand it to whatever comes next in the
// host's Tab order when the view goes.
namespace kestrelon::ui {

// Notes who has the focus in the window, and from then on who gets it in any window.
void rememberFocus(const QWidget& window);

// If the view was the last to have the focus in its window, gives it to the widget that had it before, or, when that
// one is gone or hidden, to the next of the host's widgets in the window's Tab order that takes the focus.
void giveFocusBack(const QWidget& view);

// Gives the focus to the last of the host's widgets in the window to have had it, or, when that one is gone or hidden,
// to the next that takes it. Returns whether there was one.
bool giveFocusToHost(QWidget& window);

} // namespace kestrelon::ui
