#pragma once

#include <QString>

#include <functional>

namespace kestrelon {

// Told of each tap on an anchor that the host has declared. The SDK sets it; it is empty before. Main thread only.
inline std::function<void(const QString& identifier)> anchorTapHandler;

} // namespace kestrelon
