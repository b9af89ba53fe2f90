#pragma once

#include "ui/Stacks.h"

namespace kestrelon {

// Invisible strips over the top and bottom safe-area insets, for a `GeometryReader` laid over a full-screen view.
// A strip exists only if it has an action; taps anywhere else reach the views below.
View SafeAreaTapAreas(const GeometryProxy& geometry, const Callback& onTopTap, const Callback& onBottomTap = {});

} // namespace kestrelon
