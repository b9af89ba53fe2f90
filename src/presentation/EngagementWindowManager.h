#pragma once

#include "platform/TaskQueue.h"
#include "presentation/LingeringBackground.h"
#include "presentation/NudgeRenderRequest.h"
#include "presentation/OverlayToolController.h"
#include "presentation/ToolsLayer.h"
#include "presentation/WaitingRenders.h"
#include "targeting/TargetViewTracker.h"

#include <QSet>

#include <map>

namespace kestrelon {

class CarouselNavigationController;
class EngagementWindow;
class FrameRoutedCard;
class NudgeBackgroundView;
class NudgeHostingController;
class NudgeViewController;
class PresentationEngagement;
struct Tap;

// The one way by which a step gets onto the screen and off it again. A variant is in one place at most: waiting for
// another nudge's typing, waiting for a window, or active. Main thread only; destroying it takes every view down.
class EngagementWindowManager final : private TargetViewTrackerDelegate {
public:
    using NudgeRenderRequest = kestrelon::NudgeRenderRequest;

    // All that one variant has on screen. Destroying the record takes all of it down.
    struct ActiveNudgeView {
        ActiveNudgeView();
        ~ActiveNudgeView();

        // A pin's or a tooltip's own layer, in its target's window; all else lies in the front window's overlay. It
        // goes last, for it holds the views of the rest.
        std::unique_ptr<EngagementWindow> anchorWindow;
        Subscription anchorWindowDeletion;

        // A step or a carousel has these two; a card in a declared anchor has `frameCard` in their place.
        std::unique_ptr<NudgeHostingController> viewController;
        std::optional<NudgeRenderRequest> renderRequest;
        std::unique_ptr<FrameRoutedCard> frameCard;

        // Owned by the controller of a carousel.
        CarouselNavigationController* carouselNavigationController = nullptr;
        // Counts up with each render: F6 reaches the newest first.
        quint64 appearance = 0;
        Subscription announcement;
        std::unique_ptr<NudgeBackgroundView> backgroundView;
        QPointer<QWidget> trackedTarget;
        // The engine has been told that the user sees the step.
        bool isViewReported = false;
        // The host has deleted the window of `anchorWindow`.
        bool hasLostLayer = false;
    };
    // By variant id.
    using ActiveNudgeViews = std::map<qint64, ActiveNudgeView>;

    explicit EngagementWindowManager(PresentationEngagement& engagement, OverlayToolFactories tools = {});
    ~EngagementWindowManager() override;

    // Replaces whatever the variant shows or waits to show.
    void render(const Nudge& nudge, int stepIndex, const NudgeTheme& theme, const SurveyResponses& surveyResponses);
    // `fromCloseStep` says that the engine asks for it; `hadDroppedRender`, that a render of the nudge was dropped in
    // favour of the dismissal before it reached the manager.
    void dismissNudge(const Nudge& nudge, bool fromCloseStep, bool hadDroppedRender = false);
    // Folds a tooltip back into its marker.
    void closeTooltipNudge(const Nudge& nudge);
    // Takes down a card in a declared anchor at once. Nothing happens to any other nudge.
    void clearFrameRoutedCard(const Nudge& nudge);
    // Also empties the queues and hides both tools.
    void removeAllNudgeViews();

    void updateAllNudgePositions();
    // Only pins, tooltips and cards.
    void repositionAnchoredNudges();

    const ActiveNudgeViews& activeNudgeViews() const { return activeNudgeViews_; }
    // Null for a carousel, a card in a declared anchor, and a variant that is not active.
    NudgeViewController* nudgeViewController(qint64 variantId) const;

    void showDebugToolbar();
    void hideDebugToolbar();
    void showElementSelector(const QString& mobileScreenshotUUID, const QUrl& origin);
    void hideElementSelector();
    // Each is null while its tool is hidden.
    OverlayToolController* debugOverlayViewController() const { return toolsLayer_.get(ToolsLayer::Tool::toolbar); }
    OverlayToolController* elementSelectorViewController() const { return toolsLayer_.get(ToolsLayer::Tool::selector); }

    // The overlay of the scene in front, made or moved there if need be. Null when no scene is in the foreground.
    EngagementWindow* activeWindow();

private:
    // Routing and queues

    void route(const NudgeRenderRequest& request);
    void routeCarousel(const NudgeRenderRequest& request);
    void flushDeferredRenders();
    Task closeTypingGate(qint64 variantId);
    void releaseTypingGate(qint64 variantId);
    void openTypingGate();
    void renderNextPendingNudge();

    // Hosting

    void renderInWindow(const NudgeRenderRequest& request, const Task& onAnimationsComplete);
    void renderCarousel(const NudgeRenderRequest& request);
    ActiveNudgeView& activate(const NudgeRenderRequest& request);
    void attachNudgeViewController(ActiveNudgeView& entry, NudgeViewController& controller);
    void finishHosting(ActiveNudgeView& entry);
    // The engine hears that a step is viewed once it is drawn where the user can see it, which for a step that has
    // waited, or whose window a host's dialog blocks, is later than it was hosted.
    static bool isInSight(const ActiveNudgeView& entry);
    void reportIfViewed(ActiveNudgeView& entry);
    void reportViewedSteps();
    void dismissHostedNudge(const Nudge& nudge, bool fromCloseStep);
    void takeDown(const Nudge& nudge);
    void takeDownAll();
    ActiveNudgeView* find(qint64 variantId);
    QList<qint64> activeVariantIds() const;
    void targetVisibilityChanged(const Nudge& nudge) override;
    void reposition(qint64 variantId);
    void followTarget(ActiveNudgeView& entry, QWidget* target);
    void track(ActiveNudgeView& entry, QWidget* target);

    // Cards in declared anchors

    FrameRoutedCard* frameCard(qint64 variantId, const QString& anchor);
    bool routeCardToFrameAnchor(const NudgeRenderRequest& request, const Task& onAnimationsComplete);
    void publishFrameCard(const NudgeRenderRequest& request, const QString& anchor, const Task& onAnimationsComplete);
    void rerouteUIKitCardToFrameAnchor(const QString& anchor);
    void handleFrameCardCloseStep(const Nudge& nudge, const FrameRoutedCard& card, bool fromCloseStep);

    // Dimming

    EngagementWindow& layerOf(ActiveNudgeView& entry) const;
    void addBackgroundView(ActiveNudgeView& entry);
    void dimAroundTarget(ActiveNudgeView& entry, const QWidget* target);
    void pinToggled(ActiveNudgeView& entry, bool isOpen);
    void letBackgroundLinger(ActiveNudgeView& entry);
    void removeLingeringBackground();
    void updateDimming();
    void updateAccessibilityModality(bool isModal);

    // Keys

    Subscription observeKeys();
    // The widgets that F6 gives the focus to, in the window, newest first.
    QWidgetList keyboardStops(const QWidget& window) const;
    // Returns false when the key is not ours.
    bool moveFocusAmongNudges(QWidget& window, bool forward);
    // What screen readers take the nudge for: a dialog where it is modal, else a notification.
    void describeToScreenReaders(ActiveNudgeView& entry);
    // Escape for every nudge; the focus for a modal one, and for the others word to screen readers.
    void makeReachable(ActiveNudgeView& entry);
    void escape(const Nudge& nudge);

    // Windows, scenes and tools

    void setWindow(std::unique_ptr<EngagementWindow> window);
    // The nudges leave their window only when it closes: a modal dialog of the host's lies above them until it closes
    // in turn. The tools go into the front window.
    void followFrontWindow();
    bool isHeldBehindHostDialog(const QWidget* scene) const;
    QWidget* sceneInFront() const;
    // The tools' own layer, made in the scene's front window when a tool first needs it. Needs a window.
    void presentTools();
    void moveOverlay(QWidget* window);
    // Where a new unanchored nudge appears.
    void bringOverlayToFrontWindow();
    // A host's modal dialog in front takes a new unanchored nudge only where all of it fits, and only while no other
    // nudge of ours lies behind the dialog. Otherwise the nudge waits for a window that holds it.
    bool mustWaitForRoom(const NudgeRenderRequest& request);
    // An anchored nudge lies in its target's window, and hides while a modal dialog blocks that window.
    void followTargetWindow(ActiveNudgeView& entry, QWidget* target);
    void updateAnchorWindows();
    void hostIsDeletingAnchorWindow(qint64 variantId);
    void releaseDeletedLayer(std::unique_ptr<EngagementWindow>& layer);
    void recoverDeletedLayersOnNextTurn();
    void recoverDeletedLayers();
    // The front window's overlay first, then those of anchored nudges.
    QList<EngagementWindow*> overlays() const;
    void hostIsDeletingWindow();
    void detachActiveNudgeViews();
    bool isWaiting(qint64 variantId) const;
    bool needsWindow() const;
    void observeWindowNotifications();
    void observeSceneNotifications();
    void handleWindowTap(const Tap& tap);
    void bringDebugOverlayToFront();

    PresentationEngagement& engagement_;
    OverlayToolFactories tools_;

    // Before all that is shown in it, which must go first.
    std::unique_ptr<EngagementWindow> window_;
    Subscription windowDeletion_;
    // What the host took along when it deleted a window that held a layer of ours comes back at once after that.
    Subscription layerRecovery_;
    bool mustRestoreToolbar_ = false;
    bool isChangingWindow_ = false;
    // In front of the nudges, and in a window of their own when a host's modal dialog lies above the nudges.
    ToolsLayer toolsLayer_;
    ActiveNudgeViews activeNudgeViews_;
    quint64 appearances_ = 0;
    TargetViewTracker targetViewTracker_{*this};

    // The typing gate: while it is closed, steps that type their text wait in line.
    std::optional<qint64> textAnimatingNudgeVariantId_;
    Subscription gateRelease_;
    QList<NudgeRenderRequest> pendingNudgeRenders_;
    WaitingRenders waitingRenders_;

    LingeringBackground lingeringBackground_;
    // The host's own setting, kept while a modal nudge overrides it.
    std::optional<bool> hostAccessibilityElementsHidden_;
    // Those that Escape asked the engine to dismiss and that have not been drawn since. One that the engine has closed
    // meanwhile is closed once more.
    QSet<qint64> escapedVariants_;

    std::vector<Subscription> observers_;
    // For completions that outlive the manager in a view which is deleted later.
    const std::shared_ptr<std::monostate> lifetime_ = std::make_shared<std::monostate>();
};

} // namespace kestrelon
