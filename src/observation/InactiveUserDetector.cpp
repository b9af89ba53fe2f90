#include "observation/InactiveUserDetector.h"

#include "platform/MainQueue.h"

namespace kestrelon {
namespace {

constexpr Seconds inactivityThreshold = 5s;

} // namespace

InactiveUserDetector::InactiveUserDetector(Seconds gracePeriod)
    : gracePeriod_(gracePeriod), gracePeriodEnd_(Clock::deadline(gracePeriod)) {}

void InactiveUserDetector::resetInactivityTimer() {
    if (Clock::now() < gracePeriodEnd_)
        return;
    inactivityTimer_ = MainQueue::after(inactivityThreshold, [this] {
        if (const auto onInactive = onInactiveUserEvent)
            onInactive();
    });
}

void InactiveUserDetector::reset() {
    inactivityTimer_.cancel();
    gracePeriodEnd_ = Clock::deadline(gracePeriod_);
}

} // namespace kestrelon
