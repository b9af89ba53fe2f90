#pragma once

#include "ui/View.h"

class QWidget;

namespace kestrelon {

using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

// A real widget as a view that takes all that it is offered. It is moved, clipped and hidden with the views around it,
// but lies in front of all that is painted, and is not faded or scaled. `make` runs once for each identity, and never
// in a measuring copy; the view owns the widget.
View WidgetView(WidgetFactory make);

} // namespace kestrelon
