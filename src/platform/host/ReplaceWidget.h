#pragma once

class QWidget;

namespace kestrelon {

// Gives a parentless widget the place that `old` has in a layout, a container or a plain parent. The caller then
// finds `old` a new parent.
void replaceWidget(QWidget* old, QWidget* replacement);

} // namespace kestrelon
