#pragma once

#include "theme/CSSShadow.h"

class QWidget;

namespace kestrelon {

// Gives a widget the shadow of its rectangle, rounded by its `cornerRadius`, in place of any earlier one. A widget
// cannot paint outside itself, so the shadow is a mouse-transparent sibling behind it, which follows its parent,
// frame, visibility and alpha and goes away with it. A shadow without blur and offset removes the sibling.
void applyCssShadow(QWidget* view, const CSSShadow& shadow);

} // namespace kestrelon
