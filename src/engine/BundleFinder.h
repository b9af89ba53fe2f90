#pragma once

#include <QString>

namespace kestrelon::BundleFinder {

// The file that a starting engine loads: the "engagement.js" that is compiled into the library. Any thread.
QString engineBundlePath();

// For tests: engines that start later load this file instead. An empty path brings the shipped one back.
void setEngineBundlePath(const QString& path);

} // namespace kestrelon::BundleFinder
