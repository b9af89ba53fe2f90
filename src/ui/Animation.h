#pragma once

#include <QPointF>

#include <functional>
#include <optional>

namespace kestrelon {

// How a change of opacity, offset, scale, shape colour or frame plays out. It runs on the platform's clock.
struct Animation {
    // A `spring` overshoots slightly, as one with a damping ratio of 0.8 does.
    enum class Curve { linear, easeIn, easeOut, easeInOut, spring };

    Curve curve = Curve::easeInOut;
    double duration = 0.35; // Seconds.

    static Animation linear(double duration) { return {Curve::linear, duration}; }
    static Animation easeIn(double duration) { return {Curve::easeIn, duration}; }
    static Animation easeOut(double duration) { return {Curve::easeOut, duration}; }
    static Animation easeInOut(double duration) { return {Curve::easeInOut, duration}; }

    // How far the change has come after `elapsed` seconds: 0 at the start, exactly 1 from `duration` on.
    double progress(double elapsed) const;
};

// Runs `change` at once and animates what its writes do to the views. `Animation{}` is the default animation.
void withAnimation(Animation animation, const std::function<void()>& change);

// The look from which an inserted view comes and into which a removed one goes. The default is a fade.
struct Transition {
    double opacity = 0;
    double scale = 1;
    QPointF offset = {};
    // When absent, the view only makes the transition during an animated change.
    std::optional<Animation> animation = {};
};

} // namespace kestrelon
