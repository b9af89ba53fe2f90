/*
 * Turns elapsed seconds into progress along a curve and blends numbers, points, rectangles and
 * colours by it. `withAnimation` sets one shared variable for the length of a call, and
 * `ambientAnimation` reads it meanwhile. `Animated` feeds `progress` into `interpolate` each time
 * it advances.
 */
#include "ui/Animation.h"

#include "platform/Clock.h"
#include "ui/Animated.h"
#include "ui/tree/ViewTree.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrelon {

namespace {

std::optional<Animation> ambient;

// The step response of a spring with a damping ratio of 0.8 that has settled by t = 1.
double springResponse(double t) {
    // The damping ratio is 7.2 / sqrt(7.2² + 5.4²) = 0.8. The response peaks at about 1.015 near t
    // = 0.58 and is within 0.001 of 1 at t = 1, so the last step to exactly 1 is tiny.
    constexpr double decay = 7.2;
    constexpr double frequency = 5.4;
    return 1 - std::exp(-decay * t) * (std::cos(frequency * t) + decay / frequency * std::sin(frequency * t));
}

} // namespace

double Animation::progress(double elapsed) const {
    // Comes before the division, so that a duration of 0 gives 1 at once.
    if (elapsed >= duration)
        return 1;
    const double t = std::max(0.0, elapsed / duration);
    switch (curve) {
    case Curve::easeIn:
        return t * t;
    case Curve::easeOut:
        return t * (2 - t);
    case Curve::easeInOut:
        return (1 - std::cos(std::numbers::pi * t)) / 2;
    case Curve::spring:
        return springResponse(t);
    case Curve::linear:
        break;
    }
    return t;
}

void withAnimation(Animation animation, const std::function<void()>& change) {
    // Puts the earlier value back on leaving, so that after a nested call the outer animation
    // applies again.
    const QScopedValueRollback scope(ambient, std::optional(animation));
    change();
}

namespace ui {

std::optional<Animation> ambientAnimation() {
    return ambient;
}

double animationTime() {
    return Seconds(Clock::now().time_since_epoch()).count();
}

double interpolate(double from, double to, double progress) {
    return std::lerp(from, to, progress);
}

QPointF interpolate(QPointF from, QPointF to, double progress) {
    return from + (to - from) * progress;
}

QRectF interpolate(const QRectF& from, const QRectF& to, double progress) {
    return {interpolate(from.topLeft(), to.topLeft(), progress),
            interpolate(from.bottomRight(), to.bottomRight(), progress)};
}

// Premultiplied, so that a fade from transparent does not pass through black.
QColor interpolate(const QColor& from, const QColor& to, double progress) {
    const QRgb start = qPremultiply(from.rgba());
    const QRgb end = qPremultiply(to.rgba());
    const auto mix = [&](int (*channel)(QRgb)) {
        // A spring's progress passes 1, which without the clamp could push a channel beyond 255.
        return qRound(std::lerp(channel(start), channel(end), std::clamp(progress, 0.0, 1.0)));
    };
    return QColor::fromRgba(qUnpremultiply(qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha))));
}

} // namespace ui
} // namespace kestrelon
