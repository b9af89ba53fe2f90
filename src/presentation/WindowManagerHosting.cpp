// The window manager: putting a step or a carousel on screen, keeping it at its target, and taking it down.

#include "presentation/EngagementWindowManager.h"

#include "platform/host/Scenes.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindow.h"
#include "presentation/NudgeBackgroundView.h"
#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/carousel/CarouselViewController.h"
#include "presentation/markers/MarkerView.h"
#include "support/Logger.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/TargetLookup.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

std::optional<QString> blockBeingEdited(const NudgeViewController* controller, int stepIndex) {
    if (!controller || controller->stepIndex() != stepIndex || controller->formFactor().is<TooltipFormFactor>())
        return std::nullopt;
    return controller->context().keyboardEditingState->focusedBlockId.peek();
}

} // namespace

void EngagementWindowManager::renderInWindow(const NudgeRenderRequest& request, const Task& onAnimationsComplete) {
    if (routeCardToFrameAnchor(request, onAnimationsComplete))
        return;
    const auto editedBlockId = blockBeingEdited(nudgeViewController(request.nudge.variantId), request.stepIndex);
    ActiveNudgeView& entry = activate(request);
    auto* controller = new NudgeViewController(engagement_, request);
    entry.viewController.reset(controller);
    describeToScreenReaders(entry);
    // A step that is only drawn again, as for a new theme, must not interrupt the typist.
    controller->context().keyboardEditingState->textInputFocusChanged(editedBlockId.has_value(), editedBlockId);
    controller->context().textAnimationCoordinator->onAllAnimationsComplete = onAnimationsComplete;
    controller->onTargetFound = [this, &entry](QWidget* target) { followTarget(entry, target); };
    controller->onToggle = [this, &entry](bool isOpen) { pinToggled(entry, isOpen); };

    attachNudgeViewController(entry, *controller);
    if (QWidget* target = controller->findTarget())
        track(entry, target);
    if (hostAccessibilityElementsHidden_.has_value())
        postScreenChanged(controller->view());
    finishHosting(entry);
}

void EngagementWindowManager::renderCarousel(const NudgeRenderRequest& request) {
    const qint64 id = request.nudge.variantId;
    logger()->log(QString("Rendering new carousel nudge with variant ID: %1").arg(id));
    ActiveNudgeView& entry = activate(request);
    auto* controller = new CarouselViewController(engagement_, request);
    entry.viewController.reset(controller);
    describeToScreenReaders(entry);
    entry.carouselNavigationController = &controller->navigationController();
    window_->present(*controller);
    logger()->log(QString("Carousel nudge with variant ID: %1 rendered successfully").arg(id));
    finishHosting(entry);
}

// A fresh record in place of the variant's old one, with the dimming that goes beneath its view: in the target's
// window for a pin or a tooltip, else in the front window.
EngagementWindowManager::ActiveNudgeView& EngagementWindowManager::activate(const NudgeRenderRequest& request) {
    // A nudge that only moves on to its next step, or is drawn again, stays where the user has it.
    const ActiveNudgeView* earlier = find(request.nudge.variantId);
    const bool isShownInFront = earlier && earlier->viewController && !earlier->anchorWindow &&
                                !earlier->renderRequest->formFactor().is<CardFormFactor>();
    takeDown(request.nudge);
    ActiveNudgeView& entry = activeNudgeViews_[request.nudge.variantId];
    entry.renderRequest = request;
    entry.appearance = ++appearances_;
    const FormFactor& formFactor = request.formFactor();
    if (formFactor.is<PinFormFactor>() || formFactor.is<TooltipFormFactor>()) {
        const QWidget* target = ElementSelectorService::viewForPath(formFactor.anchor().value_or(QString()));
        QWidget* window = windowOf(target) ? windowOf(target) : window_->hostWindow();
        entry.anchorWindow = std::make_unique<EngagementWindow>(window_->windowScene(), window, OverlayLevel::anchored);
        entry.anchorWindowDeletion = entry.anchorWindow->willBeDeleted.connect(
            [this, id = request.nudge.variantId] { hostIsDeletingAnchorWindow(id); });
        updateAnchorWindows();
    } else if (!formFactor.is<CardFormFactor>() && !isShownInFront) {
        bringOverlayToFrontWindow();
    }
    addBackgroundView(entry);
    return entry;
}

EngagementWindow& EngagementWindowManager::layerOf(ActiveNudgeView& entry) const {
    return entry.anchorWindow ? *entry.anchorWindow : *window_;
}

void EngagementWindowManager::attachNudgeViewController(ActiveNudgeView& entry, NudgeViewController& controller) {
    if (!controller.formFactor().is<CardFormFactor>())
        return layerOf(entry).present(controller);
    if (ViewController* owner = ElementSelectorService::owningViewController(controller.findTarget()))
        owner->addChild(&controller);
    else
        logger()->warn("Card embed nudge: could not resolve host view controller for anchor");
    controller.positionInlineCard();
}

void EngagementWindowManager::finishHosting(ActiveNudgeView& entry) {
    bringDebugOverlayToFront();
    makeReachable(entry);
    reportIfViewed(entry);
}

// A tooltip folded into its marker is seen by its marker.
bool EngagementWindowManager::isInSight(const ActiveNudgeView& entry) {
    const auto* controller = dynamic_cast<const NudgeViewController*>(entry.viewController.get());
    const MarkerView* marker = controller && controller->isManuallyHidden() ? controller->markerView() : nullptr;
    const QWidget* view = marker ? marker->touchArea() : entry.viewController ? entry.viewController->view() : nullptr;
    return view && view->isVisible() && !isBlockedByModal(windowOf(view));
}

void EngagementWindowManager::reportIfViewed(ActiveNudgeView& entry) {
    if (entry.isViewReported || !entry.renderRequest || !isInSight(entry))
        return;
    entry.isViewReported = true;
    engagement_.stepViewed(entry.renderRequest->nudge, entry.renderRequest->stepIndex);
}

void EngagementWindowManager::reportViewedSteps() {
    for (const qint64 id : activeVariantIds())
        if (ActiveNudgeView* entry = find(id))
            reportIfViewed(*entry);
}

void EngagementWindowManager::dismissHostedNudge(const Nudge& nudge, bool fromCloseStep) {
    const qint64 id = nudge.variantId;
    letBackgroundLinger(*find(id));
    if (NudgeViewController* tooltip = nudgeViewController(id); tooltip && tooltip->markerView()) {
        tooltip->setManuallyHidden(true);
        if (fromCloseStep) {
            targetViewTracker_.stopTracking(nudge);
            tooltip->retire();
        }
    } else {
        takeDown(nudge);
    }
    logger()->log(QString("Nudge %1 dismissed successfully").arg(id));
    releaseTypingGate(id);
}

void EngagementWindowManager::closeTooltipNudge(const Nudge& nudge) {
    logger()->debug(QString("EngagementWindowManager#closeTooltipNudge; variantId=%1").arg(nudge.variantId));
    if (NudgeViewController* controller = nudgeViewController(nudge.variantId))
        controller->setManuallyHidden(true);
    else if (find(nudge.variantId))
        logger()->warn("Unable to close nudge, no nudgeViewController found");
    else
        logger()->warn("Unable to close nudge, nudge is no longer active");
}

// The record leaves the table before it is destroyed, for that moves the host's focus and widgets and so runs its code.
void EngagementWindowManager::takeDown(const Nudge& nudge) {
    targetViewTracker_.stopTracking(nudge);
    activeNudgeViews_.extract(nudge.variantId);
    // A nudge that lay behind a host's dialog may have held up another.
    waitingRenders_.remeasure();
    updateDimming();
}

void EngagementWindowManager::takeDownAll() {
    for (const auto& [id, entry] : std::exchange(activeNudgeViews_, {}))
        if (entry.renderRequest)
            targetViewTracker_.stopTracking(entry.renderRequest->nudge);
    removeLingeringBackground();
}

EngagementWindowManager::ActiveNudgeView* EngagementWindowManager::find(qint64 variantId) {
    const auto found = activeNudgeViews_.find(variantId);
    return found == activeNudgeViews_.end() ? nullptr : &found->second;
}

QList<qint64> EngagementWindowManager::activeVariantIds() const {
    QList<qint64> ids;
    for (const auto& [id, entry] : activeNudgeViews_)
        ids.append(id);
    return ids;
}

NudgeViewController* EngagementWindowManager::nudgeViewController(qint64 variantId) const {
    const auto found = activeNudgeViews_.find(variantId);
    return found == activeNudgeViews_.end() ? nullptr
                                            : dynamic_cast<NudgeViewController*>(found->second.viewController.get());
}

void EngagementWindowManager::updateAllNudgePositions() {
    for (const qint64 id : activeVariantIds())
        reposition(id);
}

void EngagementWindowManager::repositionAnchoredNudges() {
    for (const qint64 id : activeVariantIds())
        if (const NudgeViewController* controller = nudgeViewController(id);
            controller && controller->formFactor().anchor())
            reposition(id);
}

void EngagementWindowManager::targetVisibilityChanged(const Nudge& nudge) {
    reposition(nudge.variantId);
}

void EngagementWindowManager::reposition(qint64 variantId) {
    NudgeViewController* controller = nudgeViewController(variantId);
    // In a window that has just closed the targets are out of sight, but the nudges are about to move, not to end.
    if (!controller || sceneState(window_->windowScene()) == SceneState::unattached)
        return;
    // A card's view dies with the host's page. When the page is built again, so is the card.
    if (!controller->view() && controller->findTarget())
        renderInWindow(controller->currentRequest(), {});
    else
        controller->repositionNudge();
}

void EngagementWindowManager::followTarget(ActiveNudgeView& entry, QWidget* target) {
    followTargetWindow(entry, target);
    // The target may have come late, or taken the place of the one that was tracked.
    if (entry.trackedTarget != target)
        track(entry, target);
    dimAroundTarget(entry, target);
    reportIfViewed(entry);
}

void EngagementWindowManager::track(ActiveNudgeView& entry, QWidget* target) {
    entry.trackedTarget = target;
    targetViewTracker_.track(target, entry.renderRequest->nudge);
}

} // namespace kestrelon
