#pragma once

#include <functional>

namespace kestrelon {

// How the engine turns the pages of a carousel on screen.
class CarouselNavigationController {
public:
    // Moves the pages without reporting back to the engine.
    void navigate(int toStep) const;

    // Set by the carousel.
    std::function<void(int step)> navigateToStepHandler;
};

} // namespace kestrelon
