#pragma once

#include <kestrelon/KestrelonLogger.h>

#include <QString>

#include <array>

namespace kestrelon {

// What the debug pages and the bug report call a level. Empty for `none`.
inline QString logLevelName(KestrelonLogLevel level) {
    constexpr std::array names{"", "Error", "Warning", "Info", "Debug"};
    const auto index = static_cast<size_t>(level);
    return index < names.size() ? names[index] : "";
}

} // namespace kestrelon
