#include "observation/RageTapDetector.h"

#include <kestrelon/KestrelonLogger.h>

#include <QLineF>

namespace kestrelon {
namespace {

constexpr double tapRangeThreshold = 50;
constexpr int tapCountThreshold = 4;
constexpr Seconds tapTimeout = 1s;

} // namespace

// A series that was left unfinished needs no timer to end it: the next tap finds that it is too late to join.
void RageTapDetector::recordTap(const TapData& tap) {
    tapCount_ = continuesSeries(tap) ? tapCount_ + 1 : 1;
    lastTap_ = tap;
    if (tapCount_ < tapCountThreshold)
        return;
    logger()->debug(QString("Rage tap detected (%1 taps)").arg(tapCount_));
    reset();
    if (const auto onRageTap = onRageTapEvent)
        onRageTap();
}

void RageTapDetector::reset() {
    tapCount_ = 0;
    lastTap_.reset();
}

bool RageTapDetector::continuesSeries(const TapData& tap) const {
    return lastTap_ && tap.time - lastTap_->time <= tapTimeout &&
           QLineF(lastTap_->location, tap.location).length() <= tapRangeThreshold;
}

} // namespace kestrelon
