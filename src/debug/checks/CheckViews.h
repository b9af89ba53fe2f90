#pragma once

#include "debug/DebugStatus.h"
#include "model/SimulationContext.h"
#include "ui/View.h"

// The collapsible rows that tell a test user why the context's nudge does or does not show.
namespace kestrelon {

class DebugEngagement;

using NudgeCallback = std::function<void(const Nudge&)>;

struct LimitView {
    std::optional<SimulationContext> simulationContext;
    bool isNudgeRendering = false;
    Callback restartAction;

    View body(const Environment& env) const;
    std::optional<QString> statusMessage(DebugStatus status) const;
};

struct TriggerView {
    struct Message {
        QString text;
        bool isLoading = false;
    };

    std::optional<SimulationContext> simulationContext;
    NudgeCallback onTriggerAnalyticsEvent;
    NudgeCallback onTriggerNone;

    View body(const Environment& env) const;
    std::optional<Message> statusMessage(DebugStatus status) const;
    // Nothing unless the nudge waits for a trigger that can be fired by hand.
    View manualTriggerButton(DebugStatus status) const;
};

struct ThrottleView {
    DebugEngagement& engagement;
    std::optional<SimulationContext> simulationContext;
    bool isNudgeRendering = false;

    View body(const Environment& env) const;
    QString throttleLimitText() const;
};

inline constexpr std::chrono::seconds pinRepositionInterval{5};

struct PinDebuggingView {
    std::function<void(bool)> onToggleChanged = {};

    View body(const Environment& env) const;
};

} // namespace kestrelon
