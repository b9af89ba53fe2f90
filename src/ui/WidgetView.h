#pragma once

#include "ui/View.h"

class QWidget;

namespace kestrelon {

struct WidgetOptions {
    // Runs once for each identity, and never in a measuring copy. The view owns the widget.
    std::function<QWidget*(QWidget* parent)> make;
    // Runs after `make` and at every rebuild.
    std::function<void(QWidget&)> update = {};
    // Absent takes all that is offered.
    std::function<QSizeF(const Proposal&)> measure = {};
};

// A real widget as a view. It is moved, clipped and hidden with the views around it, but lies in front of all that
// is painted, and is not faded or scaled.
View WidgetView(WidgetOptions options);

} // namespace kestrelon
