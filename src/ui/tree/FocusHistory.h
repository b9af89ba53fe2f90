#pragma once

class QWidget;

// A hosting view only borrows the keyboard focus. Left to itself, Qt would hand it to whatever comes next in the
// host's Tab order when the view goes.
namespace kestrelon::ui {

// Notes who has the focus in the window, and from then on who gets it in any window.
void rememberFocus(const QWidget& window);

// If the view was the last to have the focus in its window, gives it to the widget that had it before.
void giveFocusBack(const QWidget& view);

} // namespace kestrelon::ui
