#pragma once

#include "ui/View.h"

namespace kestrelon {

struct NudgeTheme;

// A dot of the theme's beacon size, from which a fading pulse spreads for as long as it is in sight.
View BeaconView(const NudgeTheme& theme);

// How far the pulse reaches beyond the dot.
double beaconOverhang(const NudgeTheme& theme);

} // namespace kestrelon
