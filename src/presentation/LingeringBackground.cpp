/*
 * Keeps the dimming of a nudge that has gone for a tenth of a second, unless another hold() or a
 * remove() ends it sooner. remove() destroys the view and its layer at once, while letGo() hands
 * both to discard().
 */
#include "presentation/LingeringBackground.h"

#include "platform/MainQueue.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindow.h"
#include "presentation/NudgeBackgroundView.h"

namespace kestrelon {
namespace {

// Long enough for the next step to bring its own dimming, so that the host does not flash up in between.
constexpr Seconds removalDelay = 0.1s;

} // namespace

LingeringBackground::LingeringBackground() = default;
LingeringBackground::~LingeringBackground() = default;

void LingeringBackground::hold(std::unique_ptr<NudgeBackgroundView> view, std::unique_ptr<EngagementWindow> layer,
                               Task onGone) {
    remove();
    view_ = std::move(view);
    layer_ = std::move(layer);
    // If the layer is deleted from elsewhere, both pointers are only released, for resetting them
    // here would delete the same objects twice.
    if (layer_)
        layerDeletion_ = layer_->willBeDeleted.connect([this] {
            std::ignore = view_.release();
            std::ignore = layer_.release();
        });
    view_->setTapAction({});
    removal_ = MainQueue::after(removalDelay, [this, onGone = std::move(onGone)] {
        remove();
        onGone();
    });
}

void LingeringBackground::remove() {
    removal_.cancel();
    view_.reset();
    // Cancelled before the layer is reset, so that its own deletion does not run the handler from
    // hold().
    layerDeletion_.cancel();
    layer_.reset();
}

void LingeringBackground::letGo() {
    removal_.cancel();
    discard(view_.release());
    layerDeletion_.cancel();
    discard(layer_.release());
}

} // namespace kestrelon
