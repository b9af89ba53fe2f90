#pragma once

#include "model/SimulationContext.h"
#include "ui/View.h"

namespace kestrelon {

class DebugEngagement;

// How the SDK is installed and configured, who the engine takes the user for, and whether events flow.
struct DebugSetupTab {
    const DebugEngagement& kestrelonEngagement;
    std::optional<SimulationContext> simulationContext;

    View body(const Environment& env) const;
};

} // namespace kestrelon
