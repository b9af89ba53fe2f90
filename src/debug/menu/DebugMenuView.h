#pragma once

#include "debug/checks/CheckViews.h"

namespace kestrelon {

// The content of the debug sheet. With a context it is about that preview; without one it only offers the nudges.
// The nudge, its step and the context are as they were when the sheet opened.
struct DebugMenuView {
    DebugEngagement& kestrelonEngagement;
    std::optional<Nudge> activeNudge = {};
    qint64 stepIndex = 0;
    std::optional<SimulationContext> simulationContext = {};

    // Needed for a preview only. Closing the sheet is up to them.
    std::function<void(bool restart)> onClose = {};
    NudgeCallback onTriggerAnalyticsEvent = {};
    NudgeCallback onTriggerNone = {};
    std::function<void(bool)> onPinRepositionToggleChanged = {};

    View body(const Environment& env) const;
};

} // namespace kestrelon
