#pragma once

#include "platform/Clock.h"
#include "ui/Animation.h"

#include <QColor>
#include <QRectF>

namespace kestrelon {

inline constexpr Seconds animationFrameInterval{1.0 / 60};

namespace ui {

// Seconds on the platform's clock.
double animationTime();

double interpolate(double from, double to, double progress);
QPointF interpolate(QPointF from, QPointF to, double progress);
QRectF interpolate(const QRectF& from, const QRectF& to, double progress);
QColor interpolate(const QColor& from, const QColor& to, double progress);

} // namespace ui

// A value on its way to a target. It only moves in `advance`, so that all of one frame sees the same value.
template <class T>
class Animated {
public:
    explicit Animated(T value = {}) : from_(value), value_(value), target_(value) {}

    const T& value() const { return value_; }
    const T& target() const { return target_; }
    bool isRunning() const { return animation_.has_value(); }

    // Sets out from the present value, or jumps without an animation. Returns whether it is running.
    bool moveTo(const T& target, const std::optional<Animation>& animation) {
        target_ = target;
        animation_ = animation;
        from_ = value_;
        if (animation)
            start_ = ui::animationTime();
        else
            value_ = target;
        return isRunning();
    }

    // Returns whether it is still running.
    bool advance() {
        if (!animation_)
            return false;
        const double elapsed = ui::animationTime() - start_;
        if (elapsed >= animation_->duration)
            return moveTo(target_, std::nullopt);
        value_ = ui::interpolate(from_, target_, animation_->progress(elapsed));
        return true;
    }

private:
    T from_;
    T value_;
    T target_;
    std::optional<Animation> animation_;
    double start_ = 0;
};

} // namespace kestrelon
