#pragma once

class QWidget;

namespace kestrelon {

// Flashes the view red three times, from a layer of ours on top of it. Further calls do nothing for four seconds.
void highlightView(QWidget* view);

} // namespace kestrelon
