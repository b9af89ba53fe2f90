#pragma once

class QBoxLayout;
class QWidget;

namespace kestrelon {

// Gives a parentless widget the place that `old` has in a layout, a container or a plain parent. The caller then
// finds `old` a new parent.
void replaceWidget(QWidget* old, QWidget* replacement);

// Whether a layout of its parent, or a container such as a splitter, a main window or a scroll view, arranges the view.
bool isArranged(QWidget* view);

// Whether a container that hands the view out to the host holds it: a splitter, a main window's centre, a dock or a
// scroll view. A widget of ours in the view's place would be handed out in its stead.
bool isHeldByContainer(QWidget* view);

// Puts `box`, a hidden child of the view's parent, into the view's place, and the view into `column`, the box's own
// layout. The view stays in its window throughout, or comes back to it, with its focus, tab order and visibility.
// False, with nothing changed, when the view is not arranged.
bool encloseWidget(QWidget* view, QWidget* box, QBoxLayout* column);

// The reverse: the view takes the box's place again, and the box is left detached.
void releaseWidget(QWidget* box, QWidget* view);

} // namespace kestrelon
