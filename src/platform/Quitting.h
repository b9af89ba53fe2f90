#pragma once

namespace kestrelon {

// Our threads use Qt, so their work has to end before Qt does. Any thread may call these.

// Runs the routine once, on the main thread: when the application is destroyed, or when exit() is called under it.
void onQuit(void (*routine)());

// True from that moment on, and while there is no application.
bool isQuitting();

} // namespace kestrelon
