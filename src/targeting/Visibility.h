#pragma once

class QWidget;

namespace kestrelon {

// Whether the user can see the view; the check that says no is logged at debug level. An ordinary sibling or a modal
// dialog on top does not hide a view, but with `debugHighlight` such a dialog flashes.
bool isVisuallyVisible(QWidget* view, bool debugHighlight = false);

} // namespace kestrelon
