#pragma once

#include "platform/Signal.h"

#include <QString>

namespace kestrelon {

// Where the window manager meets the anchors that the host has declared. Main thread only.
class FrameViewRegistry {
public:
    static FrameViewRegistry& shared();

    bool isRegistered(const QString& anchor) const;

    // After an anchor has registered.
    Signal<const QString&> onFrameRegistered;
};

} // namespace kestrelon
