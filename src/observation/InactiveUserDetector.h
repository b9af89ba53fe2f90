#pragma once

#include "platform/Clock.h"
#include "platform/Subscription.h"

namespace kestrelon {

// Notices five seconds without a tap, once for each tap made after the grace period. It may be made on any thread;
// all else is for the main thread.
class InactiveUserDetector {
public:
    explicit InactiveUserDetector(Seconds gracePeriod);

    // To be called on every tap.
    void resetInactivityTimer();

    // Drops a pending report and starts a new grace period.
    void reset();

    std::function<void()> onInactiveUserEvent;

private:
    void watch(Seconds delay);

    Seconds gracePeriod_;
    TimePoint gracePeriodEnd_;
    // Taps come often, so a tap only moves the moment to wait for: the timer, once due, waits on for what is left.
    TimePoint lastTap_;
    Subscription inactivityTimer_;
    bool isWatching_ = false;
};

} // namespace kestrelon
