#pragma once

#include "ui/View.h"

namespace kestrelon {

// Runs `action` on a click anywhere in the label's frame, or on Space or Return while it has the focus. It looks like
// its label, dimmed under the pointer and while pressed, with a ring when Tab has brought the focus to it.
View Button(Callback action, const View& label);

// The label at the leading edge and a switch at the trailing one.
View Toggle(const Binding<bool>& isOn, const View& label);

// A spinner in the tint colour, sized by the inherited font.
View ProgressView();

} // namespace kestrelon
