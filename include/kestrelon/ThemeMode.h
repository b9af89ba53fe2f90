#pragma once

#include <array>

namespace kestrelon {

/// The appearance of guides and surveys.
enum class ThemeMode { auto_, dark, light };

/// The engine's names of the modes, in the order above.
constexpr auto rawValues(ThemeMode) {
    return std::array{"auto", "darkMode", "lightMode"};
}

} // namespace kestrelon
