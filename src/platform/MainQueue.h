#pragma once

#include "platform/TaskQueue.h"

namespace kestrelon {

// Work for the application's main thread. Any thread may call these.
namespace MainQueue {

bool isCurrent();

// Never runs the task inline.
void post(Task task);

// Runs the task at once on the main thread, and posts it from any other.
void runOrPost(Task task);

// Cancelling on the main thread guarantees that the task does not run afterwards.
Subscription after(Seconds delay, Task task);
Subscription every(Seconds interval, Task task);

} // namespace MainQueue
} // namespace kestrelon
