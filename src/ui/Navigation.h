#pragma once

#include "ui/View.h"

namespace kestrelon {

// Shows `root`, or the page that was pushed last. It draws no bar. Covered pages keep their state.
View NavigationStack(const View& root);

// A button that pushes `destination` onto the stack around it; `Environment::dismiss` pops it. The page follows
// later rebuilds of the link.
View NavigationLink(const View& destination, const View& label);

} // namespace kestrelon
