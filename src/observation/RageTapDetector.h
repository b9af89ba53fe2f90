#pragma once

#include "platform/Clock.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace kestrelon {

struct TapData {
    TimePoint time;
    // In window coordinates.
    QPointF location;
};

// Notices four taps in a row, each within a second and 50 points of the one before. Main thread only.
class RageTapDetector {
public:
    void recordTap(const TapData& tap);
    void reset();

    std::function<void()> onRageTapEvent;

private:
    bool continuesSeries(const TapData& tap) const;

    int tapCount_ = 0;
    std::optional<TapData> lastTap_;
};

} // namespace kestrelon
