#pragma once

class QWidget;

namespace kestrelon {

// Tells screen readers that new content has come up, starting at this view.
void postScreenChanged(QWidget* view);

// While hidden, screen readers find nothing in the host's window but the overlay. The host's widgets are not touched.
bool accessibilityElementsHidden(const QWidget* window);
void setAccessibilityElementsHidden(QWidget* window, bool isHidden);

} // namespace kestrelon
