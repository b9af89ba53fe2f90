#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;
struct NudgeTheme;

// What the layouts have in common.

// The theme's background behind `content`, cut to the theme's corners.
View stepSurface(const View& content, const NudgeTheme& theme);

// For the layouts that have no "Done" bar: editing ends when the input gives up the focus, or with a tap beside it.
View endsEditingWithoutDoneBar(const View& content, const Environment& env);

// The space between the title and the blocks. Themes with `paddingV2` let a text follow its title directly.
double titleSpacing(const NudgeTheme& theme, bool isFollowedByText);

// Pushes the buttons of a carousel's page to its bottom, and takes the swipes on the way.
View carouselFiller();

// The buttons at the bottom of a carousel's page, with room under them for the counter that the carousel draws.
View carouselActions(NudgeActions& engagement, double spacing, const Environment& env);

} // namespace kestrelon
