/*
 * Waits for the user to stop tapping, with one timer that is set again for the time left instead
 * of being restarted on each tap. Taps within the grace period are ignored.
 */
#include "observation/InactiveUserDetector.h"

#include "platform/MainQueue.h"

namespace kestrelon {
namespace {

constexpr Seconds inactivityThreshold = 5s;

} // namespace

InactiveUserDetector::InactiveUserDetector(Seconds gracePeriod)
    : gracePeriod_(gracePeriod), gracePeriodEnd_(Clock::deadline(gracePeriod)) {}

void InactiveUserDetector::resetInactivityTimer() {
    const TimePoint now = Clock::now();
    if (now < gracePeriodEnd_)
        return;
    lastTap_ = now;
    if (!isWatching_)
        watch(inactivityThreshold);
}

void InactiveUserDetector::watch(Seconds delay) {
    isWatching_ = true;
    // With taps at 0 s and 3 s, the timer is due at 5 s, finds 3 s left and reports at 8 s.
    inactivityTimer_ = MainQueue::after(delay, [this] {
        if (const Seconds left = lastTap_ + inactivityThreshold - Clock::now(); left > 0s)
            return watch(left);
        isWatching_ = false;
        if (const auto onInactive = onInactiveUserEvent)
            onInactive();
    });
}

void InactiveUserDetector::reset() {
    inactivityTimer_.cancel();
    isWatching_ = false;
    gracePeriodEnd_ = Clock::deadline(gracePeriod_);
}

} // namespace kestrelon
