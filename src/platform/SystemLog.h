#pragma once

#include <QString>

#include <functional>

namespace kestrelon {

// Writes one line to the logging category "KestrelonEngagement.Logging". Any thread.
void writeSystemLog(QtMsgType type, const QString& line);

// For the few failures that are printed rather than logged. Any thread.
void printLine(const QString& line);

// The last barrier before code that cannot take an exception: an event loop, a thread's start, the host.
void runLoggingExceptions(const std::function<void()>& work) noexcept;

} // namespace kestrelon
