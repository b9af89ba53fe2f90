#pragma once

#include "ui/View.h"

namespace kestrelon {

enum class PlayBadgeKind { play, pause };

// The round button in the middle of a video.
View PlayBadge(PlayBadgeKind kind);

} // namespace kestrelon
