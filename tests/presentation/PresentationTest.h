#pragma once

#include "engine/ContextManager.h"
#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/ViewHarness.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"

namespace kestrelon::test {

// Stands where the SDK would: it has the real engine and window manager, and writes down what it is asked.
class RecordedEngagement final : public PresentationEngagement {
public:
    explicit RecordedEngagement(OverlayToolFactories tools = {});

    // Such as "dismiss 1", "exec 1 Next" or "answer 1 stars advance".
    QStringList calls;
    std::unique_ptr<ContextManager> engine;
    std::unique_ptr<EngagementWindowManager> manager;

    EngagementWindowManager& windowManager() override { return *manager; }
    ContextManager& contextManager() override { return *engine; }
    bool didInjectGlobalTapGesture() const override { return true; }

    void dismissNudge(const Nudge& nudge) override;
    void closeNudge(const Nudge& nudge) override;
    // The journeys, with the real engine, show what the engine makes of it.
    void stepViewed(const Nudge&, int) override {}
    void closeTooltipNudge(const Nudge& nudge) override { manager->closeTooltipNudge(nudge); }
    void execNudgeAction(qint64 variantId, const std::optional<Action>& action, const ButtonMeta&) override;
    void updateSurveyResponse(qint64 variantId, const std::optional<SurveyResponse>& response, bool advances) override;
    void stopDebugSession() override { calls << "stopDebugSession"; }
    void dismissKeyboardIfNeeded(QPointF, QWidget*) override { ++keyboardDismissals; }
    int keyboardDismissals = 0;

    std::optional<Action> determineAction(const NudgeStep&, const ButtonMeta&, const SurveyResponses&,
                                          std::optional<qint64>) override {
        return std::nullopt;
    }
    void handleLinkTap(qint64, qint64, const QString&) override {}
    void executeLinkAction(const LinkAction&, bool) override {}
};

// A real window manager over an ordinary app.
class PresentationTest : public testing::Test {
protected:
    explicit PresentationTest(OverlayToolFactories tools = {}) : engagement(std::move(tools)) {}

    static Nudge makeNudge(qint64 variantId, const QList<QJsonObject>& steps, const QJsonObject& extra = {});

    // These settle afterwards.
    void render(const Nudge& nudge, int stepIndex = 0, const SurveyResponses& answers = {});
    // Renders a nudge of one step.
    Nudge show(qint64 variantId, const QJsonObject& formFactor,
               const QList<QJsonObject>& content = {markdownJson("Some text")});
    void closeStep(const Nudge& nudge);

    EngagementWindowManager& manager() const { return *engagement.manager; }
    NudgeViewController* controller(qint64 variantId) const { return manager().nudgeViewController(variantId); }
    bool isShown(qint64 variantId) const;
    // In the host's window; null for a variant without a controller.
    QRect frameOf(qint64 variantId) const;
    // The widgets of the overlay that can be seen, shadows included.
    QWidgetList overlayWidgets() const;
    // Whether the host's picture is darkened at this point.
    bool isDimmedAt(QPoint point) const;
    // Clicks the host's primary button through whatever lies over it, and says whether the click arrived.
    bool clickReachesHost(std::optional<QPoint> pointInWindow = {}) const;

    std::unique_ptr<HostApp> host = std::make_unique<HostApp>();
    ViewProbe screen{*host};
    RecordedEngagement engagement;
    QJsonObject theme = themeJson();
};

} // namespace kestrelon::test
