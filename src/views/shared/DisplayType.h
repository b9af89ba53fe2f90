#pragma once

#include "platform/host/Screen.h"

namespace kestrelon {

// `phone` is one held upright, and any display that is neither of the others.
enum class DisplayType { phone, phoneLandscape, tablet };

constexpr DisplayType currentDisplayType(const ScreenTraits& traits) {
    if (traits.verticalSizeClass == SizeClass::compact && traits.idiom == Idiom::phone)
        return DisplayType::phoneLandscape;
    return traits.horizontalSizeClass == SizeClass::regular ? DisplayType::tablet : DisplayType::phone;
}

} // namespace kestrelon
