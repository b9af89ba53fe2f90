/*
 * Reduces the flags of a simulation context to one status for each check, without any state of its
 * own. Every function rules out a missing context first, because the lines after that dereference
 * it.
 */
#include "debug/checks/PreviewChecks.h"

namespace kestrelon {

DebugStatus limitStatus(const std::optional<SimulationContext>& context, bool isNudgeRendering) {
    if (!context)
        return DebugStatus::error;
    const bool passes = context->passesCooldown && context->passesSnoozedConditions;
    return passes || isNudgeRendering ? DebugStatus::success : DebugStatus::warning;
}

DebugStatus triggerStatus(const std::optional<SimulationContext>& context) {
    if (!context)
        return DebugStatus::error;
    // Tested before the trigger: a nudge on the wrong screen whose trigger has not matched either
    // is a warning, not `info`.
    if (!context->passesPageTargeting || !context->passesPinnedElement || context->shouldTemporarilyHide)
        return DebugStatus::warning;
    return context->passesTriggerMatch ? DebugStatus::success : DebugStatus::info;
}

DebugStatus throttleStatus(const std::optional<SimulationContext>& context, bool isNudgeRendering,
                           bool bypassCustomThrottles) {
    if (!context)
        return DebugStatus::error;
    // The bypass is the caller's value, not the context's own flag, which may be older.
    const bool passes = bypassCustomThrottles || context->passesCustomThrottles;
    return passes || isNudgeRendering ? DebugStatus::success : DebugStatus::warning;
}

} // namespace kestrelon
