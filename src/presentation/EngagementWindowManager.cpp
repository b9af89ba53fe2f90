// The window manager's life, and the way of a render through the typing gate and the wait for a window.

#include "presentation/EngagementWindowManager.h"

#include "platform/MainQueue.h"
#include "presentation/EngagementWindow.h"
#include "presentation/NudgeBackgroundView.h"
#include "presentation/NudgeHostingController.h"
#include "presentation/cards/FrameRoutedCard.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "presentation/carousel/CarouselNavigationController.h"
#include "support/DebugLogs.h"
#include "support/Logger.h"

namespace kestrelon {
namespace {

bool usesTypewriterAnimation(const NudgeRenderRequest& request) {
    return request.formFactor().textAnimation() == "typewriter";
}

bool removeVariant(QList<NudgeRenderRequest>& requests, qint64 variantId) {
    return requests.removeIf([&](const NudgeRenderRequest& request) { return request.nudge.variantId == variantId; }) >
           0;
}

} // namespace

EngagementWindowManager::ActiveNudgeView::ActiveNudgeView() = default;
EngagementWindowManager::ActiveNudgeView::~ActiveNudgeView() = default;

EngagementWindowManager::EngagementWindowManager(PresentationEngagement& engagement, OverlayToolFactories tools)
    : engagement_(engagement), tools_(std::move(tools)) {
    observeWindowNotifications();
    observeSceneNotifications();
    observers_.push_back(observeKeys());
    toolsLayer_.onLayerDeleted = [this](bool hadToolbar) {
        mustRestoreToolbar_ |= hadToolbar;
        recoverDeletedLayersOnNextTurn();
    };
    observers_.push_back(FrameViewRegistry::shared().onFrameRegistered.connect(
        [this](const QString& anchor) { rerouteUIKitCardToFrameAnchor(anchor); }));
}

EngagementWindowManager::~EngagementWindowManager() {
    observers_.clear();
    takeDownAll();
    if (debugOverlayViewController())
        setDebugLogsCapturing(false);
}

void EngagementWindowManager::render(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                                     const SurveyResponses& surveyResponses) {
    if (stepIndex < 0 || stepIndex >= nudge.steps.size())
        return logger()->warn(
            QString("Unable to render nudge %1, it has no step %2").arg(nudge.variantId).arg(stepIndex));
    // An older step that still waits would later take the place of this one.
    removeVariant(pendingNudgeRenders_, nudge.variantId);
    waitingRenders_.drop(nudge.variantId);
    // Drawn again, it is no longer the one that Escape dismissed, and a close of it that finds nothing is a fault
    // again.
    escapedVariants_.remove(nudge.variantId);
    // A carousel starts unanswered.
    route({nudge, stepIndex, theme, nudge.isCarousel ? SurveyResponses() : surveyResponses});
}

void EngagementWindowManager::route(const NudgeRenderRequest& request) {
    if (request.nudge.isCarousel)
        return routeCarousel(request);
    const bool types = usesTypewriterAnimation(request);
    if (types && textAnimatingNudgeVariantId_)
        return pendingNudgeRenders_.append(request);
    if (!activeWindow())
        return waitingRenders_.hold(request, WaitingRenders::Wait::forWindow);
    if (mustWaitForRoom(request))
        return waitingRenders_.hold(request, WaitingRenders::Wait::forRoom);
    if (types)
        return renderInWindow(request, closeTypingGate(request.nudge.variantId));
    releaseTypingGate(request.nudge.variantId);
    renderInWindow(request, {});
}

void EngagementWindowManager::routeCarousel(const NudgeRenderRequest& request) {
    if (ActiveNudgeView* entry = find(request.nudge.variantId); entry && entry->carouselNavigationController) {
        entry->renderRequest = request;
        entry->carouselNavigationController->navigate(request.stepIndex);
        entry->isViewReported = false;
        reportIfViewed(*entry);
    } else if (!activeWindow()) {
        waitingRenders_.hold(request, WaitingRenders::Wait::forWindow);
    } else if (mustWaitForRoom(request)) {
        waitingRenders_.hold(request, WaitingRenders::Wait::forRoom);
    } else {
        releaseTypingGate(request.nudge.variantId);
        renderCarousel(request);
    }
}

void EngagementWindowManager::flushDeferredRenders() {
    for (const NudgeRenderRequest& request : waitingRenders_.takeAll()) {
        if (textAnimatingNudgeVariantId_ == request.nudge.variantId)
            openTypingGate();
        route(request);
    }
    waitingRenders_.settle();
    if (!textAnimatingNudgeVariantId_)
        renderNextPendingNudge();
}

Task EngagementWindowManager::closeTypingGate(qint64 variantId) {
    textAnimatingNudgeVariantId_ = variantId;
    return [this, isAlive = std::weak_ptr(lifetime_), variantId] {
        if (!isAlive.expired())
            releaseTypingGate(variantId);
    };
}

// On the next turn, for the step in line may replace the very controller that is calling.
void EngagementWindowManager::releaseTypingGate(qint64 variantId) {
    if (textAnimatingNudgeVariantId_ == variantId)
        gateRelease_ = MainQueue::after(0s, [this] { renderNextPendingNudge(); });
}

void EngagementWindowManager::openTypingGate() {
    textAnimatingNudgeVariantId_.reset();
    gateRelease_.cancel();
}

void EngagementWindowManager::renderNextPendingNudge() {
    openTypingGate();
    if (!pendingNudgeRenders_.isEmpty())
        route(pendingNudgeRenders_.takeFirst());
}

void EngagementWindowManager::dismissNudge(const Nudge& nudge, bool fromCloseStep, bool hadDroppedRender) {
    const qint64 id = nudge.variantId;
    removeVariant(pendingNudgeRenders_, id);
    const bool awaitedWindow = waitingRenders_.drop(id) || hadDroppedRender;
    if (const ActiveNudgeView* entry = find(id); entry && entry->frameCard)
        handleFrameCardCloseStep(nudge, *entry->frameCard, fromCloseStep);
    else if (entry)
        dismissHostedNudge(nudge, fromCloseStep);
    else if (awaitedWindow)
        logger()->log(QString("Nudge %1 dismissed while waiting for a window; dropped its render").arg(id));
    else if (escapedVariants_.remove(id))
        logger()->log(QString("Nudge %1 was closed already when Escape dismissed it").arg(id));
    else
        logger()->warn("Unable to dismiss nudge, nudge is no longer active");
}

void EngagementWindowManager::removeAllNudgeViews() {
    pendingNudgeRenders_.clear();
    waitingRenders_.clear();
    escapedVariants_.clear();
    openTypingGate();
    takeDownAll();
    // Neither is shown for a user who is not a test user, which is no fault.
    if (debugOverlayViewController())
        hideDebugToolbar();
    if (elementSelectorViewController())
        hideElementSelector();
}

} // namespace kestrelon
