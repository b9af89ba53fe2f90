#pragma once

#include "views/NudgeActions.h"

#include <QPointF>

class QWidget;

namespace kestrelon {

class ContextManager;
class EngagementWindowManager;

// What the window manager, the nudge controllers, cards and the carousel need of the SDK. Main thread only.
// The window manager is made and destroyed on the main thread, and must take every view down with it.
class PresentationEngagement : public NudgeActions {
public:
    // Not to be called from the window manager's own constructor or destructor.
    virtual EngagementWindowManager& windowManager() = 0;
    // Outlives the window manager. Once the host has released the SDK, it drops whatever it is given.
    virtual ContextManager& contextManager() = 0;

    virtual void closeNudge(const Nudge& nudge) = 0;
    // The step is drawn where the user can see it. Told at every drawing; the engine counts the first.
    virtual void stepViewed(const Nudge& nudge, int stepIndex) = 0;
    // With an answer and `shouldAutoAdvance`, a step forward follows shortly after.
    virtual void updateSurveyResponse(qint64 variantId, const std::optional<SurveyResponse>& surveyResponse,
                                      bool shouldAutoAdvance) = 0;
    virtual void stopDebugSession() = 0;

    // True once the SDK watches the taps on the host's window, shortly after a boot.
    virtual bool didInjectGlobalTapGesture() const = 0;
    // Ends text editing unless the tap hit a text input. Acts only when the container is the overlay window.
    virtual void dismissKeyboardIfNeeded(QPointF location, QWidget* containerView) = 0;

protected:
    ~PresentationEngagement() = default;
};

} // namespace kestrelon
