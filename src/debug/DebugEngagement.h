#pragma once

#include "model/SimulationContext.h"
#include "presentation/PresentationEngagement.h"
#include "support/Published.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/GuideOrSurvey.h>
#include <kestrelon/KestrelonInitOptions.h>

namespace kestrelon {

enum class SimulationContextLoadState { pending, failed };

// The engine's last word on the preview. There is an error message only when loading has failed, and no context then.
struct SimulationState {
    std::optional<SimulationContext> context;
    SimulationContextLoadState loadState = SimulationContextLoadState::pending;
    std::optional<QString> errorMessage;

    bool operator==(const SimulationState&) const = default;
};

// What the debug tools read and call. Main thread only; hold it by reference, as it outlives every view.
class DebugEngagement : public PresentationEngagement {
public:
    virtual KestrelonEngagementConfig config() const = 0;
    virtual InstallationType installationType() const = 0;

    // Published on every report of the engine, an unchanged one too: observe it to recolour the debug button.
    virtual const Published<SimulationState>& simulation() const = 0;

    // From forwarded events: "platform", "osName", "osVersion", "userId", "deviceModel", "deviceManufacturer" and
    // "library", as far as they are known.
    virtual QMap<QString, QString> userDeviceProperties() const = 0;
    // Whether events have flowed into the SDK, and out of it to an analytics client.
    virtual bool hasForwardedEvent() const = 0;
    virtual bool hasTrackedLumivoEvent() const = 0;

    // Each of the rest logs its own tag and waits for the engine, like stopDebugSession().

    // Every guide and survey of the project.
    virtual QList<GuideOrSurvey> getAllLumivo() = 0;
    virtual void _startNudgeDebug(qint64 variantId) = 0;
    virtual void restartDebugSession() = 0;
    virtual void forceTriggerSingleNudge(const Nudge& nudge, const TriggerEventPayload& triggerEventPayload) = 0;
    virtual void sendDirectedTrigger(const Nudge& nudge, const TriggerEventPayload& triggerEventPayload) = 0;
    virtual void toggleBypassCustomThrottles() = 0;

    // Lays the pins, tooltips and cards on screen out again.
    virtual void updateAllNudgePositions() = 0;

protected:
    ~DebugEngagement() = default;
};

} // namespace kestrelon
