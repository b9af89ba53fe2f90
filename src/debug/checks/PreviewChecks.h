#pragma once

#include "debug/DebugStatus.h"
#include "model/SimulationContext.h"

// Whether anything keeps the previewed nudge from showing. Without a context, each check is an error.
namespace kestrelon {

// The stop rules, the cooldown and the snooze. They cannot block a nudge that is on screen already.
DebugStatus limitStatus(const std::optional<SimulationContext>& context, bool isNudgeRendering);

// The screen, the anchor and the trigger itself. `info` means that only the trigger is still to come.
DebugStatus triggerStatus(const std::optional<SimulationContext>& context);

DebugStatus throttleStatus(const std::optional<SimulationContext>& context, bool isNudgeRendering,
                           bool bypassCustomThrottles);

} // namespace kestrelon
