// The window manager: cards that go to an anchor which the host has declared, rather than beside a plain widget.

#include "presentation/EngagementWindowManager.h"

#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/cards/FrameRoutedCard.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "support/Logger.h"
#include "targeting/AnchorTargetUIView.h"
#include "targeting/ElementSelectorService.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

// `shown` is the variant's card on screen now, which may hide the target that a path names.
bool isPlainHostView(const QString& anchor, const NudgeViewController* shown) {
    // Registration comes first: a registered anchor takes the frame route even if a widget can be
    // found for its path.
    if (FrameViewRegistry::shared().isRegistered(anchor))
        return false;
    const QWidget* target = ElementSelectorService::viewForPath(anchor);
    // The shown card is asked only when the lookup has failed, and only if it sits at this very
    // anchor.
    if (const auto* card = shown ? shown->formFactor().get<CardFormFactor>() : nullptr; !target && card)
        target = card->anchor == anchor ? shown->findTarget() : nullptr;
    // A missing target gives false too, so a card whose anchor cannot be found is published to a
    // frame and may wait there.
    return target && !qobject_cast<const AnchorTargetUIView*>(target);
}

} // namespace

FrameRoutedCard* EngagementWindowManager::frameCard(qint64 variantId, const QString& anchor) {
    const ActiveNudgeView* entry = find(variantId);
    // A card published to a different anchor counts as none, which makes publishFrameCard replace
    // it.
    return entry && entry->frameCard && entry->frameCard->anchor() == anchor ? entry->frameCard.get() : nullptr;
}

bool EngagementWindowManager::routeCardToFrameAnchor(const NudgeRenderRequest& request,
                                                     const Task& onAnimationsComplete) {
    const auto* card = request.formFactor().get<CardFormFactor>();
    const qint64 id = request.nudge.variantId;
    // A variant already published to this anchor stays on the frame route without another lookup.
    // Only cards at a plain widget, and nudges that are not cards, are left to the caller by
    // returning false.
    if (!card || (!frameCard(id, card->anchor) && isPlainHostView(card->anchor, nudgeViewController(id))))
        return false;
    publishFrameCard(request, card->anchor, onAnimationsComplete);
    return true;
}

void EngagementWindowManager::publishFrameCard(const NudgeRenderRequest& request, const QString& anchor,
                                               const Task& onAnimationsComplete) {
    const qint64 id = request.nudge.variantId;
    FrameRoutedCard* card = frameCard(id, anchor);
    if (!card) {
        // Takes down whatever shows the variant now, be it a controller or a card at another
        // anchor. This removes the whole record, so the next lines start a new one, which owns the
        // card.
        takeDown(request.nudge);
        card = new FrameRoutedCard(engagement_, anchor);
        activeNudgeViews_[id].frameCard.reset(card);
    }
    // Counted also when the same card is shown again, so a redrawn card ranks as the latest to
    // appear.
    activeNudgeViews_[id].appearance = ++appearances_;
    // On a card that was found rather than made, this passes the new request to the existing
    // object, and nothing is taken down.
    card->show(request, onAnimationsComplete);
    // The host's own view draws it.
    engagement_.stepViewed(request.nudge, request.stepIndex);
    // Its anchor may never come.
    if (!card->isPublished())
        releaseTypingGate(id);
}

void EngagementWindowManager::rerouteUIKitCardToFrameAnchor(const QString& anchor) {
    // The loop runs over a copy of the ids, and it returns at the first match, so one call moves
    // at most one card.
    for (const qint64 id : activeVariantIds()) {
        const NudgeViewController* controller = nudgeViewController(id);
        const auto* card = controller ? controller->formFactor().get<CardFormFactor>() : nullptr;
        if (!card || card->anchor != anchor)
            continue;
        logger()->log(
            QString("Re-routing UIKit card nudge %1 to SwiftUI anchor (anchor: %2)").arg(QString::number(id), anchor));
        // Copied while the controller lives, because publishFrameCard takes it down before the
        // task is handed to the new card. The request is a copy for the same reason.
        const Task completion = controller->context().textAnimationCoordinator->onAllAnimationsComplete;
        return publishFrameCard(controller->currentRequest(), anchor, completion);
    }
}

void EngagementWindowManager::handleFrameCardCloseStep(const Nudge& nudge, const FrameRoutedCard& card,
                                                       bool fromCloseStep) {
    // Only a close that comes from a step can be ignored as premature; any other close clears the
    // card even within the grace interval.
    if (fromCloseStep && card.isInCloseStepGraceInterval())
        logger()->log(QString("Ignoring premature closeStep for frame-routed card %1 (anchor: %2)")
                          .arg(QString::number(nudge.variantId), card.anchor()));
    else
        clearFrameRoutedCard(nudge);
}

void EngagementWindowManager::clearFrameRoutedCard(const Nudge& nudge) {
    const qint64 id = nudge.variantId;
    const ActiveNudgeView* entry = find(id);
    // A variant shown by a view controller is left alone here.
    if (!entry || !entry->frameCard)
        return;
    // A copy, since takeDown destroys the card that holds the anchor and the log line still needs
    // it.
    const QString anchor = entry->frameCard->anchor();
    takeDown(nudge);
    logger()->log(QString("Frame-routed card nudge %1 cleared (anchor: %2)").arg(QString::number(id), anchor));
    releaseTypingGate(id);
}

} // namespace kestrelon
