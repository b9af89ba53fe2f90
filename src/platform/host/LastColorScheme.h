#pragma once

#include "platform/host/Screen.h"

// The main screen's colour scheme, for threads that may neither look at widgets nor wait for the main one.
namespace kestrelon {

// Any thread. Looks at the screen, at once on the main thread and soon from any other, and keeps up with it for good.
void followColorScheme();

// Any thread. Light until the screen has been looked at.
ColorScheme lastColorScheme();

} // namespace kestrelon
