#pragma once

#include <memory>

namespace kestrelon {

// What a thread hands down to the threads that are started from it afterwards, by our code or by a library linked
// into ours, such as the engine's limits to the runtimes of its workers. Works where the library is linked with the
// start of threads wrapped (see cmake/Dependencies.cmake); elsewhere a new thread inherits nothing.
void setThreadHeritage(std::shared_ptr<const void> heritage);
// Empty on a thread that inherited nothing.
const std::shared_ptr<const void>& threadHeritage();

// Called on this thread before and after each wait of a library's for its files, such as a worker's wait for its next
// message or timer: the turns of its loop end and begin there.
void setAroundEachWait(void (*hook)());

} // namespace kestrelon
