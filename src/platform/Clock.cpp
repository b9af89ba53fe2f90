/*
 * Hands out steady-clock time until freeze() pins it; from then on now(), currentDate() and
 * deadline() follow one stored moment that advance() moves.
 */
#include "platform/Clock.h"

#include "platform/TaskQueue.h"

#include <atomic>

namespace kestrelon::Clock {
namespace {

using std::chrono::steady_clock;

std::atomic<bool> frozen = false;
std::atomic<TimePoint> frozenNow;
TimePoint frozenSince;
qint64 frozenSinceEpochMs = 0;

} // namespace

TimePoint now() {
    return frozen ? frozenNow.load() : steady_clock::now();
}

QDateTime currentDate() {
    if (!frozen)
        return QDateTime::currentDateTime();
    // Whole milliseconds only: advancing by 2.5 ms moves the date by 2.
    return QDateTime::fromMSecsSinceEpoch(frozenSinceEpochMs + (now() - frozenSince) / 1ms);
}

TimePoint deadline(Seconds delay) {
    // The cap keeps a huge delay from overflowing the clock's integer ticks.
    constexpr Seconds longest = std::chrono::years(10);
    return delay > 0s ? now() + std::chrono::round<TimePoint::duration>(std::min(delay, longest)) : now();
}

void freeze() {
    if (frozen)
        return;
    frozenNow = frozenSince = steady_clock::now();
    frozenSinceEpochMs = QDateTime::currentMSecsSinceEpoch();
    // Set last, so a thread that sees it true also sees the starting values.
    frozen = true;
}

bool isFrozen() {
    return frozen;
}

void advance(TimePoint::duration duration) {
    frozenNow = frozenNow.load() + duration;
    TaskQueue::wakeAll();
}

} // namespace kestrelon::Clock
