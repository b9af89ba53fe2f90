#pragma once

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QUrl;

namespace kestrelon {

struct Nudge;
struct NudgeTheme;
struct SimulationContext;
struct SurveyResponse;

// What the engine asks of the SDK around it. It is held weakly and locked for the length of one call, so its last
// reference may be dropped on the engine thread as well as on the main one.
class EngineDelegate {
public:
    using Router = std::function<void(const QString& screenIdentifier)>;

    // Engine thread, possibly before ContextManager::start() has returned. Neither may wait for the main thread.

    virtual void testUserStateLoaded(bool isTestUser) = 0;
    // The host's router; empty when it has none. The engine calls it from the main queue.
    virtual Router router() const = 0;

    // Main thread, from the main queue.

    // The step index lies within the nudge's steps; the answers are keyed by block id.
    virtual void renderNudge(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                             const QMap<QString, SurveyResponse>& surveyResponses) = 0;
    // The window manager's dismissal, marked as coming from a closed step.
    virtual void closeStep(const Nudge& nudge) = 0;
    // The same, for a nudge whose render was dropped in favour of the close before it could run.
    virtual void closeStepOfDroppedRender(const Nudge& nudge) { closeStep(nudge); }
    // False when there is nothing to present it with or on; the system's browser opens the page then.
    virtual bool presentInAppBrowser(const QUrl& url) = 0;

    virtual void showDebugToolbar() = 0;
    virtual void hideDebugToolbar() = 0;
    // With an error message the load has failed and there is no context. With neither, the context is cleared.
    virtual void updateSimulationContext(const std::optional<SimulationContext>& context,
                                         const std::optional<QString>& errorMessage) = 0;

protected:
    ~EngineDelegate() = default;
};

} // namespace kestrelon
