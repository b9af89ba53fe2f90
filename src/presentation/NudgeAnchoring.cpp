// The nudge controller: finding the target, hiding with it, and having the engine place a pin or a tooltip beside it.

#include "presentation/NudgeViewController.h"

#include "platform/MainQueue.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "presentation/cards/InlineCard.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"
#include "support/Logger.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/TargetLookup.h"
#include "targeting/Visibility.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

constexpr Seconds targetRecheckDelay = 1s;

void logPositioning(const QString& message) {
    logger()->debug("NudgeViewController#positionAnchorableNudge" + message);
}

} // namespace

// Each pass starts from the current state: it needs a live view, then a card that is not being
// typed in, then, for an anchored nudge, a target. Only then is the nudge laid out.
void NudgeViewController::repositionNudge() {
    if (isRetired_ || !view())
        return;
    logger()->log(QString("Repositioning Nudge %1").arg(nudge().variantId));
    // Written on each pass, so the flag stands only as long as the latest pass was put off, and
    // the next one that gets this far without active input clears it.
    isCardLayoutDeferred_ = isCardTextInputActive();
    if (isCardLayoutDeferred_)
        return logger()->debug("Deferring card reposition while text input is active");
    context_.keyboardEditingState->layoutWindow = windowOf(view());

    const std::optional<QString> anchor = formFactor().anchor();
    // The anchor is read without a check, so an inline card must have one. A card in a registered
    // anchor stops here, before any search for a target widget.
    if (inlineCard_ && FrameViewRegistry::shared().isRegistered(*anchor))
        return;
    // Without an anchor there is nothing to look for. When the search fails, lookForTarget() has
    // already hidden the nudge.
    if (!anchor || lookForTarget())
        layoutNudge();
}

QWidget* NudgeViewController::findTarget() const {
    const std::optional<QString> anchor = formFactor().anchor();
    if (!anchor)
        return nullptr;
    // The path goes first, so a widget that it finds now wins over the one that the card holds.
    if (QWidget* found = ElementSelectorService::viewForPath(*anchor))
        return found;
    // A path names only a view that shows in its window, and the card itself may hide its target or push it out of
    // sight. The card keeps the target that the path still names.
    QWidget* held = inlineCard_ ? inlineCard_->heldTarget() : nullptr;
    return ElementSelectorService::isPathOf(*anchor, held) ? held : nullptr;
}

// A null target is out of sight. The check is also told whether the debug toolbar is up.
bool NudgeViewController::isInSight(QWidget* target) const {
    return target && isOnScreen(target, engagement_.windowManager().debugOverlayViewController() != nullptr);
}

// A card lies among the host's widgets and shows or hides with them, so it only needs its target to exist.
bool NudgeViewController::lookForTarget() {
    // Stored before the visibility check, so a target that is set may still be out of sight.
    target_ = findTarget();
    const bool isFound = inlineCard_ ? !target_.isNull() : isInSight(target_);
    if (!inlineCard_)
        logger()->log(isFound ? "Repositioning Nudge, target view is visible, showing"
                              : "Repositioning Nudge, target view is not visible, hiding");
    if (!isFound) {
        handleTargetNotVisible();
        return false;
    }
    // Finding the target allows a later loss to ask for closing again, and cancels a recheck that
    // would only repeat this pass.
    hasAskedToClose_ = false;
    targetRecheck_.cancel();
    if (onTargetFound)
        onTargetFound(target_);
    return true;
}

// A pin that shows a mask asks the engine to close it, while other nudges are hidden and get
// another look after a second.
void NudgeViewController::handleTargetNotVisible() {
    hideWithTarget();
    const auto* pin = formFactor().get<PinFormFactor>();
    // The flag lets only the first miss ask: later ones find it set until the target has been
    // found again. The nudge is passed as a copy, which stays valid during the call even if
    // closing destroys this controller.
    if (!pin || !pin->isShowingMask)
        targetRecheck_ = MainQueue::after(targetRecheckDelay, [this] { recheckTargetVisibility(); });
    else if (!std::exchange(hasAskedToClose_, true))
        engagement_.closeNudge(Nudge(nudge()));
}

// Looks without changing the stored target; repositionNudge() searches again and stores it. If the
// target is still out of sight, no further recheck is set here, so the nudge waits for another
// call of repositionNudge().
void NudgeViewController::recheckTargetVisibility() {
    if (isInSight(findTarget())) {
        logger()->log("Repositioning Nudge, target view became visible, showing");
        return repositionNudge();
    }
    context_.textAnimationCoordinator->reset();
    logger()->log("Repositioning Nudge, target view became invisible");
}

void NudgeViewController::hideWithTarget() {
    // Comes first, so that an answer still under way cannot clear the flag set next and show the
    // nudge without its target.
    forgetAnchoredPosition();
    isOutOfSight_ = true;
    updateVisibility();
    stopHoldingUpTyping();
}

void NudgeViewController::forgetAnchoredPosition() {
    lastAnchoredPositioningKey_.reset();
    // Questions under way hold only a weak pointer to the old receiver, so replacing it makes
    // their answers go nowhere. With the key cleared as well, the same question can be asked
    // again.
    positionReceiver_ = std::make_shared<NudgeViewController*>(this);
}

void NudgeViewController::positionAnchorableNudge() {
    const QWidget* window = windowOf(view());
    const auto* pin = formFactor().get<PinFormFactor>();
    const QSizeF size = measureContent(pin ? shownTheme_.popoverMaxContentWidth : shownTheme_.tooltipMaxWidth);
    if (!target_)
        return;
    // Building the inputs also creates or moves a tooltip's marker, so the marker follows the
    // target even if one of the checks below ends the pass without a question.
    const AnchoredPositioningKey inputs{.targetRect = ensureMarkerView(frameIn(target_, window)),
                                        .containerSize = size,
                                        .requestedPosition = pin ? rawValue(pin->position) : "top",
                                        .requestedAlignment = pin ? rawValue(pin->alignment) : "center"};
    // Checked before the key is stored, so an empty measurement does not count as a question
    // asked.
    if (size.isEmpty())
        return logPositioning(QString(": will not position because width or height is 0. width=%1, height=%2")
                                  .arg(size.width(), 0, 'f', 1)
                                  .arg(size.height(), 0, 'f', 1));
    const AnchoredPositioningKey key = inputs.integral();
    // The key is stored before the answer is there, so repeated passes do not ask twice while one
    // is under way. The comparison uses the rounded target, but the engine gets the exact one.
    if (std::exchange(lastAnchoredPositioningKey_, key) == key)
        return logPositioning(": no-op, no changes since last calculation positioningKey=Optional(" +
                              key.description() + ")");
    // The answer comes later on the main queue, when the controller may be gone or may have
    // forgotten the question; in both cases the weak receiver no longer locks.
    NudgeAnchoredPosition::calculatePosition(
        engagement_.contextManager(), window, inputs,
        [receiver = std::weak_ptr(positionReceiver_), key](const std::optional<NudgeAnchoredPosition>& position) {
            if (const auto controller = receiver.lock())
                (*controller)->receivePosition(position, key);
        });
}

// Returns what the nudge points at: a tooltip's marker if it has one, else the target.
QRectF NudgeViewController::ensureMarkerView(const QRectF& targetRect) {
    const auto* tooltip = formFactor().get<TooltipFormFactor>();
    if (!tooltip || !tooltip->marker)
        return targetRect;
    // Made once and then only moved, since this runs on each positioning pass.
    if (!markerView_) {
        markerView_ = std::make_unique<MarkerView>(*PassThroughView::containing(view()), *tooltip->marker, shownTheme_,
                                                   [this] { markerTapped(); });
        markerView_->setOpens(hostingView());
    }
    const QWidget* window = windowOf(view());
    const QRectF bounds = window ? QRectF(window->rect()).marginsRemoved(safeAreaInsets(window)) : QRectF();
    markerView_->updatePosition(targetRect, bounds);
    return markerView_->frame();
}

// An answer counts only for the size it was asked for: if the content has grown from 200 by 80 to
// 200 by 100 meanwhile, it is dropped. The stored key is cleared only if it is still this
// question's, so a newer question under way is not forgotten.
void NudgeViewController::receivePosition(const std::optional<NudgeAnchoredPosition>& position,
                                          const AnchoredPositioningKey& key) {
    const QSizeF used = key.containerSize;
    if (position && used == actualContentSize_)
        return applyAnchoredPosition(*position);
    if (position)
        logPositioning(QString(": discarding stale calculated position for pin nudge. input <width: %1, height: %2>, "
                               "current <width: %3, height: %4>")
                           .arg(used.width())
                           .arg(used.height())
                           .arg(actualContentSize_.width())
                           .arg(actualContentSize_.height()));
    // Nothing came of this question, so it may be asked again.
    if (lastAnchoredPositioningKey_ == key)
        lastAnchoredPositioningKey_.reset();
}

void NudgeViewController::applyAnchoredPosition(const NudgeAnchoredPosition& position) {
    logPositioning(" -- setting position: " + position.description());
    // Rounds the corner to the nearest whole point, so 100.6, 50.2 becomes 101, 50. The size is
    // the measured one, which receivePosition() has matched with the question.
    const QRectF frame(QPointF(position.x, position.y).toPoint(), actualContentSize_);
    updatePointerView(position, frame);
    // An answer that is not hidden also ends the hiding that hideWithTarget() began.
    isOutOfSight_ = position.isHidden;
    place(frame, shownTheme_.shadow);
}

// Takes the position by value, because its corner is overwritten with that of the rounded frame
// while the placement and the arrow stay as the engine gave them.
void NudgeViewController::updatePointerView(NudgeAnchoredPosition position, const QRectF& contentFrame) {
    const std::optional<Pointer> pointer = formFactor().pointer();
    if (!pointer)
        return;
    if (!pointerView_) {
        pointerView_ = std::make_unique<PointerView>(*PassThroughView::containing(view()), view(), *pointer,
                                                     shownTheme_, [this] { markerTapped(); });
        pointerView_->setOpens(hostingView());
    }
    // The nudge lies on whole points, and its pointer must meet it there.
    position.x = contentFrame.x();
    position.y = contentFrame.y();
    pointerView_->updatePosition(position, contentFrame);
}

} // namespace kestrelon
