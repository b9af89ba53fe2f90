// The window manager: finding the overlay's scene, and moving everything when another one comes to the front.

#include "presentation/EngagementWindowManager.h"

#include "platform/MainQueue.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Overlay.h"
#include "platform/host/Scenes.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindow.h"
#include "presentation/NudgeBackgroundView.h"
#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/cards/CardEmbedKeyboardDismiss.h"
#include "support/Logger.h"

#include <QScopedValueRollback>

namespace kestrelon {
namespace {

QWidget* foregroundScene() {
    if (QWidget* scene = foregroundActiveScene())
        return scene;
    const QWidgetList scenes = connectedScenes();
    const auto inactive = std::ranges::find(scenes, SceneState::foregroundInactive, sceneState);
    return inactive == scenes.end() ? nullptr : *inactive;
}

// What lies in the front window's overlay, rather than at a target or in the host's layout.
bool isShownInFront(const EngagementWindowManager::ActiveNudgeView& entry) {
    return entry.viewController && !entry.anchorWindow && entry.renderRequest &&
           !entry.renderRequest->formFactor().is<CardFormFactor>();
}

} // namespace

EngagementWindow* EngagementWindowManager::activeWindow() {
    if (isChangingWindow_)
        return window_.get();
    if (window_ && sceneState(window_->windowScene()) == SceneState::foregroundActive) {
        logger()->log("Existing window has an active scene, using existing window");
        followFrontWindow();
        return window_.get();
    }
    QWidget* scene = foregroundScene();
    if (!scene) {
        logger()->warn("Unable to create Engagement Window, no foreground scene is available");
        return nullptr;
    }
    if ((!window_ || window_->windowScene() != scene) && !isHeldBehindHostDialog(scene)) {
        logger()->log("Recreating Engagement Window for active scene");
        setWindow(std::make_unique<EngagementWindow>(scene, frontWindow(scene)));
    }
    followFrontWindow();
    return window_.get();
}

// A modal dialog of the host's in front of another scene blocks the nudges as it blocks the host's own widgets, so they
// stay up in their window and the dialog keeps the focus.
bool EngagementWindowManager::isHeldBehindHostDialog(const QWidget* scene) const {
    const QWidget* front = frontWindow(scene);
    QWidget* host = window_ ? window_->hostWindow() : nullptr;
    return front && front->isModal() && host && host->isVisible() && isBlockedByModal(host) &&
           std::ranges::any_of(activeNudgeViews_, [](const auto& item) { return isShownInFront(item.second); });
}

// The scene that the user is in, which is that of the overlay unless a host's dialog holds the nudges behind it.
QWidget* EngagementWindowManager::sceneInFront() const {
    QWidget* scene = foregroundScene();
    return scene ? scene : window_->windowScene();
}

void EngagementWindowManager::followFrontWindow() {
    if (!window_ || isChangingWindow_)
        return;
    const QWidget* scene = window_->windowScene();
    // A window that a host's dialog blocks still holds its nudges: the user comes back to them when the dialog closes.
    if (QWidget* host = window_->hostWindow(); !host || !host->isWindow() || !host->isVisible())
        if (QWidget* front = frontWindow(scene); front && front != host)
            moveOverlay(front);
    toolsLayer_.follow(sceneInFront());
}

bool EngagementWindowManager::mustWaitForRoom(const NudgeRenderRequest& request) {
    const FormFactor& formFactor = request.formFactor();
    if (formFactor.is<PinFormFactor>() || formFactor.is<TooltipFormFactor>() || formFactor.is<CardFormFactor>())
        return false;
    const qint64 id = request.nudge.variantId;
    // A nudge that only moves on to its next step, or is drawn again, stays where it is.
    if (const ActiveNudgeView* entry = find(id); entry && isShownInFront(*entry))
        return false;
    QWidget* front = frontWindow(sceneInFront());
    if (!front)
        return false;
    if (!front->isModal())
        return !request.nudge.isCarousel && !NudgeViewController::fitsWhole(engagement_, request, front);
    const bool othersLieBehind =
        window_->hostWindow() != front && std::ranges::any_of(activeNudgeViews_, [&](const auto& item) {
            return item.first != id && isShownInFront(item.second);
        });
    return othersLieBehind ||
           (!request.nudge.isCarousel && !NudgeViewController::fitsWhole(engagement_, request, front));
}

void EngagementWindowManager::bringOverlayToFrontWindow() {
    if (QWidget* front = frontWindow(window_->windowScene()); front && front != window_->hostWindow())
        moveOverlay(front);
}

// The nudges, their dimming and the tools go along as they are: answers, typed text, the focus and running countdowns.
void EngagementWindowManager::moveOverlay(QWidget* window) {
    logger()->log(QString("Moving Engagement Window into %1").arg(typeName(window)));
    updateAccessibilityModality(false);
    window_->moveTo(window);
    updateDimming();
}

void EngagementWindowManager::followTargetWindow(ActiveNudgeView& entry, QWidget* target) {
    QWidget* window = windowOf(target);
    if (entry.anchorWindow && window && entry.anchorWindow->hostWindow() != window)
        entry.anchorWindow->moveTo(window);
    updateAnchorWindows();
}

// The host deletes the children of the window that holds a pin's layer, and with them the pin's own views. The pin
// comes back in a new layer.
void EngagementWindowManager::hostIsDeletingAnchorWindow(qint64 variantId) {
    ActiveNudgeView* entry = find(variantId);
    if (!entry)
        return;
    releaseDeletedLayer(entry->anchorWindow);
    entry->hasLostLayer = true;
    discard(entry->backgroundView.release());
    updateDimming();
}

// The host is deleting a window that holds one of our layers, and the layer with it, so it is let go of and not deleted
// again. What it held comes back on the next turn, once the host is done with its window.
void EngagementWindowManager::releaseDeletedLayer(std::unique_ptr<EngagementWindow>& layer) {
    std::ignore = layer.release();
    recoverDeletedLayersOnNextTurn();
}

void EngagementWindowManager::recoverDeletedLayersOnNextTurn() {
    layerRecovery_ = MainQueue::after(0s, [this] { recoverDeletedLayers(); });
}

void EngagementWindowManager::recoverDeletedLayers() {
    if (std::exchange(mustRestoreToolbar_, false) && !debugOverlayViewController())
        showDebugToolbar();
    else if (!window_ && needsWindow() && foregroundScene())
        activeWindow();
    for (const qint64 id : activeVariantIds())
        if (const NudgeViewController* controller = nudgeViewController(id);
            controller && find(id)->hasLostLayer && !controller->isRetired())
            renderInWindow(controller->currentRequest(),
                           textAnimatingNudgeVariantId_ == id ? closeTypingGate(id) : Task());
}

void EngagementWindowManager::updateAnchorWindows() {
    for (auto& [id, entry] : activeNudgeViews_)
        if (EngagementWindow* layer = entry.anchorWindow.get())
            layer->setVisible(layer->hostWindow() && !isBlockedByModal(layer->hostWindow()));
}

void EngagementWindowManager::setWindow(std::unique_ptr<EngagementWindow> window) {
    logger()->log(QString("Setting Engagement Window; %1 active nudge view(s) to move").arg(activeNudgeViews_.size()));
    const QScopedValueRollback changing(isChangingWindow_, true);
    detachActiveNudgeViews();
    removeLingeringBackground();
    windowDeletion_ = window ? window->willBeDeleted.connect([this] { hostIsDeletingWindow(); }) : Subscription();
    window_ = std::move(window);
    presentTools();
    if (window_)
        flushDeferredRenders();
    else
        logger()->log(
            QString("No Engagement Window to render into; holding %1 nudge render(s)").arg(waitingRenders_.size()));
}

// A host that deletes all children of its window takes the overlay along, beginning with this, the oldest of our
// widgets. Whatever else we let go of here may be next on its list, so it is only discarded. The nudges then come back.
void EngagementWindowManager::hostIsDeletingWindow() {
    mustRestoreToolbar_ |= toolsLayer_.letGo();
    lingeringBackground_.letGo();
    for (auto& [variantId, entry] : activeNudgeViews_) {
        discard(entry.backgroundView.release());
        entry.anchorWindowDeletion.cancel();
        discard(entry.anchorWindow.release());
    }
    updateDimming();

    releaseDeletedLayer(window_);
    setWindow(nullptr);
}

// Turns the hosted nudges into renders that wait for a window. Cards in declared anchors stay where they are.
void EngagementWindowManager::detachActiveNudgeViews() {
    for (const qint64 id : activeVariantIds()) {
        const ActiveNudgeView* entry = find(id);
        if (!entry || !entry->renderRequest)
            continue;
        NudgeRenderRequest request = entry->viewController->currentRequest();
        // A carousel on screen does not take the theme of a later render, but one that is built anew can.
        request.theme = entry->renderRequest->theme;
        const NudgeViewController* controller = nudgeViewController(id);
        if (!(controller && controller->isRetired()) && !isWaiting(id))
            waitingRenders_.hold(request, WaitingRenders::Wait::forNewWindow);
        takeDown(request.nudge);
        if (textAnimatingNudgeVariantId_ == id)
            openTypingGate();
    }
}

bool EngagementWindowManager::isWaiting(qint64 variantId) const {
    const auto isVariant = [&](const NudgeRenderRequest& request) { return request.nudge.variantId == variantId; };
    return waitingRenders_.contains(variantId) || std::ranges::any_of(pendingNudgeRenders_, isVariant);
}

bool EngagementWindowManager::needsWindow() const {
    return !waitingRenders_.isEmpty() || !pendingNudgeRenders_.isEmpty() || !toolsLayer_.isEmpty() ||
           std::ranges::any_of(activeNudgeViews_, [](const auto& entry) { return !entry.second.frameCard; });
}

void EngagementWindowManager::observeWindowNotifications() {
    observers_.push_back(hostEvents().windowChanged.connect([this](WindowEvent, const QWidget* window) {
        if (window && isInOverlay(window))
            return;
        followFrontWindow();
        updateAnchorWindows();
        updateAllNudgePositions();
        reportViewedSteps();
        // The window in front may be one that holds a nudge that waits.
        if (window_ && !isChangingWindow_ && !waitingRenders_.isEmpty() && foregroundScene() &&
            waitingRenders_.hasFrontChanged(frontWindow(sceneInFront())))
            flushDeferredRenders();
    }));
    observers_.push_back(hostEvents().tapped.connect([this](const Tap& tap) { handleWindowTap(tap); }));
}

void EngagementWindowManager::observeSceneNotifications() {
    observers_.push_back(hostEvents().sceneDidActivate.connect([this](QWidget*) {
        if (needsWindow() && activeWindow())
            flushDeferredRenders();
    }));
    observers_.push_back(hostEvents().sceneDidDisconnect.connect([this](const QWidget* scene) {
        if (!window_ || window_->windowScene() != scene)
            return;
        setWindow(nullptr);
        // When the app's last window closes, as it quits, the nudges wait quietly for one that comes back.
        if (needsWindow() && foregroundScene())
            activeWindow();
    }));
}

QList<EngagementWindow*> EngagementWindowManager::overlays() const {
    QList<EngagementWindow*> layers{window_.get()};
    for (const auto& [id, entry] : activeNudgeViews_)
        layers.append(entry.anchorWindow.get());
    layers.append(lingeringBackground_.layer());
    layers.removeAll(nullptr);
    return layers;
}

void EngagementWindowManager::handleWindowTap(const Tap& tap) {
    if (!tap.isInOverlay || !window_ || !tap.window || !engagement_.didInjectGlobalTapGesture())
        return;
    // By now the editing layout may have moved the input away from the place where it was tapped.
    if (isInsideTextInput(tap.view))
        return;
    EngagementWindow* layer = nullptr;
    for (EngagementWindow* candidate : overlays())
        if (candidate->hostWindow() == tap.window && (!layer || candidate->hitTest(tap.location)))
            layer = candidate;
    if (!layer)
        return;
    engagement_.dismissKeyboardIfNeeded(tap.location, layer);
    if (tap.window)
        CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(tap.window, tap.location);
}

} // namespace kestrelon
