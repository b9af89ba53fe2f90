#pragma once

#include <QRect>

class QWidget;

namespace kestrelon {

// The widget that has the keyboard focus, if it is `view` or lies inside it.
QWidget* firstResponder(const QWidget* view);

// Hides the on-screen keyboard, and takes the focus from our own text input if one has it. A host's editor keeps its
// focus: the user put it there.
void resignFirstResponder();

// A text field or text view, or a class named like one.
bool isTextInput(const QWidget* view);

// Whether the view or one around it is a text input: a tap there keeps the keyboard. False for null.
bool isInsideTextInput(const QWidget* view);

// The view itself or the first text input in it, depth first.
QWidget* firstTextInput(QWidget* view);

// The on-screen keyboard in global coordinates; empty while it is hidden. HostEvents tells of changes.
QRect keyboardFrame();

// The part of a window that the keyboard covers, in the window's coordinates.
QRect keyboardFrameIn(const QWidget* window);

// For tests, which have no keyboard: an empty frame hides it.
void simulateKeyboardFrame(const QRect& globalFrame);

} // namespace kestrelon
