#pragma once

class QWidget;

namespace kestrelon {

// Whether the view is on the current screen: the user can see it, and no modal dialog keeps them from its window.
// This is the one answer for the engine's question about an element and for showing a nudge anchored to it, so that
// the engine never counts as seen what the user cannot see. The check that says no is logged at debug level. A modal
// dialog that lies over the view is only logged, for its window is blocked anyway; with `debugHighlight` it flashes.
bool isOnScreen(QWidget* view, bool debugHighlight = false);

} // namespace kestrelon
