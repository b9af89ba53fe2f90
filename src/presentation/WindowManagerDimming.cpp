// The window manager: keeping the pointer, the keyboard and screen readers from the host behind a modal nudge.

#include "presentation/EngagementWindowManager.h"

#include "platform/MainQueue.h"
#include "platform/host/ScreenReader.h"
#include "presentation/EngagementWindow.h"
#include "presentation/NudgeBackgroundView.h"
#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"
#include "targeting/CutoutMask.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/Visibility.h"

namespace kestrelon {

void EngagementWindowManager::addBackgroundView(ActiveNudgeView& entry) {
    const NudgeRenderRequest& request = *entry.renderRequest;
    const auto* modal = request.formFactor().get<ModalFormFactor>();
    const auto* pin = request.formFactor().get<PinFormFactor>();
    // Past this point, a request that is not a modal is a pin with a mask, which is why the pin
    // can be read below without a check.
    if (!modal && !(pin && pin->isShowingMask))
        return;

    entry.backgroundView = std::make_unique<NudgeBackgroundView>();
    NudgeBackgroundView& background = *entry.backgroundView;
    // A request that does not say whether it is hidden counts as open.
    background.isPinOpen = !request.isManuallyHidden.value_or(false);
    // The nudge is captured by value, so the tap action does not depend on the record.
    if (modal ? modal->canClickOutsideToClose : pin->canClickOutsideToClose)
        background.setTapAction([this, nudge = request.nudge] { engagement_.dismissNudge(nudge); });
    layerOf(entry).rootView().addSubview(&background, PassThroughView::Sizing::fillsLayer);
    // A modal has no target and gets no cutout. For a pin whose target is not found yet,
    // dimAroundTarget does this once a repositioning finds it.
    if (QWidget* target = pin ? ElementSelectorService::viewForPath(pin->anchor) : nullptr) {
        background.hasTargetAppeared = isOnScreen(target);
        applyCutoutMask(&background, target);
    }
    // The new background takes over from the one still lingering. This also runs updateDimming,
    // which decides whether the new one shows.
    removeLingeringBackground();
}

void EngagementWindowManager::dimAroundTarget(ActiveNudgeView& entry, const QWidget* target) {
    if (!entry.backgroundView)
        return;
    entry.backgroundView->hasTargetAppeared = true;
    applyCutoutMask(entry.backgroundView.get(), target);
    updateDimming();
}

void EngagementWindowManager::pinToggled(ActiveNudgeView& entry, bool isOpen) {
    if (!entry.backgroundView)
        return;
    entry.backgroundView->isPinOpen = isOpen;
    updateDimming();
}

void EngagementWindowManager::letBackgroundLinger(ActiveNudgeView& entry) {
    if (!entry.backgroundView)
        return;
    // Only one background lingers at a time, so an earlier one goes before this one is held.
    lingeringBackground_.remove();
    updateDimming();
    // The anchor window moves along because the background lies in it and would go with it. Both
    // must be moved before the record is taken down, so dismissHostedNudge calls this first.
    lingeringBackground_.hold(std::move(entry.backgroundView), std::move(entry.anchorWindow),
                              [this] { updateDimming(); });
}

void EngagementWindowManager::removeLingeringBackground() {
    lingeringBackground_.remove();
    updateDimming();
}

// Every variant keeps its own background, but only the frontmost one in each window shows: two would dim twice.
void EngagementWindowManager::updateDimming() {
    if (!window_)
        return;
    QHash<const QWidget*, bool> isDimmed;
    bool isModal = false;
    for (const EngagementWindow* layer : overlays()) {
        const QWidgetList views = layer->rootView().subviews();
        // Layers over the same host window share this flag, which starts as false. The reference
        // stays valid because nothing is inserted into the hash during the inner loop.
        bool& isWindowDimmed = isDimmed[layer->hostWindow()];
        // Later subviews lie in front, so the walk goes backwards. If two backgrounds want to dim,
        // the front one shows and the other is hidden; if the front one does not want to, the one
        // behind it shows.
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            auto* background = dynamic_cast<NudgeBackgroundView*>(*view);
            if (!background)
                continue;
            // Must come before the flag is updated, or a background would hide itself.
            background->setVisible(background->wantsToDim() && !isWindowDimmed);
            isWindowDimmed |= background->wantsToDim();
            // A lingering background still dims but no longer keeps screen readers from the host.
            // Dimming in a window other than the overlay's does not count either.
            isModal |= background->wantsToDim() && background != lingeringBackground_.view() &&
                       layer->hostWindow() == window_->hostWindow();
        }
    }
    updateAccessibilityModality(isModal);
}

void EngagementWindowManager::updateAccessibilityModality(bool isModal) {
    QWidget* host = window_->hostWindow();
    // A stored value means that the host is hidden by us now, so equal sides mean there is nothing
    // to change.
    if (isModal == hostAccessibilityElementsHidden_.has_value())
        return;
    // Without a stored value the host is to be hidden. With one, the host gets back what it had:
    // false makes it readable again, while true leaves hidden a host that had hidden itself.
    const bool isHidden = hostAccessibilityElementsHidden_.value_or(true);
    // Cleared before the check for a host, so a window that has gone leaves no old value to be
    // restored to another.
    hostAccessibilityElementsHidden_.reset();
    if (!host)
        return;
    // Read before the call below overwrites it.
    if (isModal)
        hostAccessibilityElementsHidden_ = accessibilityElementsHidden(host);
    setAccessibilityElementsHidden(host, isHidden);
}

} // namespace kestrelon
