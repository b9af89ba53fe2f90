#pragma once

#include "debug/DebugStatus.h"
#include "debug/shared/FloatingButton.h"
#include "presentation/OverlayToolController.h"

namespace kestrelon {

class DebugEngagement;
class DebugSheetPresentationDelegate;
struct DebugMenuView;
struct Nudge;
struct SimulationContext;

// The test user's floating button. Its colour tells how the preview is doing, and a tap opens the debug sheet, whose
// wishes it carries out.
class DebugOverlayViewController final : public OverlayToolController {
public:
    explicit DebugOverlayViewController(DebugEngagement& engagement);
    ~DebugOverlayViewController() override;

    void showButton() override;

    // That of the first check which does not succeed.
    DebugStatus overallStatus() const;

private:
    void viewDidLayoutSubviews() override;
    void updateButtonForStatus();
    void keepButtonOnScreen();
    void keepButtonOffNudgeControls();
    void lookAgainSoon();
    void watchNudges();
    QList<QRect> nudgeControls() const;
    void setRepositionsPins(bool isOn);

    void presentDebugMenu();
    DebugMenuView previewMenu(const SimulationContext& context);
    std::pair<Nudge, qint64> currentNudgeAndStep(const SimulationContext& context) const;
    void finishPreview(bool restart);
    void handleTriggerAnalyticsEvent(const Nudge& nudge);
    void handleTriggerNone(const Nudge& nudge);
    void afterDismissingSheet(const std::function<void(DebugEngagement&)>& action);
    void removeSheet();

    DebugEngagement& kestrelonEngagement_;
    std::optional<FloatingButton> button_;
    std::shared_ptr<DebugSheetPresentationDelegate> debugSheetPresentationDelegate_;
    Subscription pinRepositionTimer_;
    Subscription simulationReports_;
    // What can move a control of a nudge: the window's children coming and going, the nudges' frames, their layouts.
    std::vector<Subscription> nudgeWatches_;
    bool isLookPosted_ = false;
    std::shared_ptr<bool> isAlive_ = std::make_shared<bool>(true);
};

} // namespace kestrelon
