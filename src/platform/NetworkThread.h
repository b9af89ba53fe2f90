#pragma once

#include "platform/TaskQueue.h"

class QNetworkAccessManager;

namespace kestrelon {

// The process's thread for Qt Network. It starts on first use and ends with the application.
namespace NetworkThread {

// False when there is no application to run under; the task is dropped then.
bool post(Task task);

// Network thread only.
QNetworkAccessManager& manager();

} // namespace NetworkThread
} // namespace kestrelon
