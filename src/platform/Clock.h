#pragma once

#include <QDateTime>

#include <chrono>

namespace kestrelon {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;
using TimePoint = std::chrono::steady_clock::time_point;

// The one source of time for every delay, timer and animation. Any thread.
namespace Clock {

TimePoint now();
QDateTime currentDate();

// The moment after a delay. A negative delay or NaN counts as none, and a huge one as ten years.
TimePoint deadline(Seconds delay);

// For tests: a frozen clock moves only by advance().
void freeze();
bool isFrozen();
void advance(TimePoint::duration duration);

} // namespace Clock
} // namespace kestrelon
