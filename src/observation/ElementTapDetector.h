#pragma once

#include <QString>

#include <functional>

namespace kestrelon {

struct Tap;

// Names the element that a tap landed on: the hit view if it has an identifier of its own, else a Flutter element.
// Taps come from `hostEvents().tapped`. Main thread only.
class ElementTapDetector {
public:
    void handleTap(const Tap& tap) const;

    std::function<void(const QString& identifier)> onElementTapEvent;
};

} // namespace kestrelon
