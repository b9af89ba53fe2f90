#pragma once

class QWidget;

namespace kestrelon {

// Whether the user can see the view; the check that says no is logged at debug level. An ordinary sibling or a modal
// dialog on top does not hide a view, but with `debugHighlight` such a dialog flashes.
bool isVisuallyVisible(QWidget* view, bool debugHighlight = false);

// Whether the view is on the current screen: the user can see it, and no modal dialog keeps them from its window.
// This is the one answer for the engine's question about an element and for showing a nudge anchored to it, so that
// the engine never counts as seen what the user cannot see.
bool isOnScreen(QWidget* view, bool debugHighlight = false);

} // namespace kestrelon
