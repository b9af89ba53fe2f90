// The nudge controller: measuring the step and giving it the frame of its form factor.

#include "presentation/NudgeViewController.h"

#include "platform/host/Focus.h"
#include "platform/host/Overlay.h"
#include "platform/host/Views.h"
#include "presentation/NudgeView.h"
#include "presentation/cards/InlineCard.h"
#include "support/Logger.h"
#include "theme/WidgetShadow.h"
#include "ui/HostingView.h"
#include "views/blocks/TextAnimationCoordinator.h"
#include "views/step/StepMetrics.h"

#include <QtMath>

namespace kestrelon {
namespace {

// What the user reads or works in the window: its shown widgets that hold no other shown widget. Ours are not counted.
bool coversAnyControl(const QWidget* window, const QRectF& frame) {
    QWidgetList views = subviews(window);
    while (!views.isEmpty()) {
        const QWidget* view = views.takeLast();
        if (!view->isVisible())
            continue;
        QWidgetList inside = subviews(view);
        inside.removeIf([](const QWidget* subview) { return !subview->isVisible(); });
        if (inside.isEmpty() && frame.intersects(frameInWindow(view)))
            return true;
        views += inside;
    }
    return false;
}

} // namespace

void NudgeViewController::layoutNudge() {
    if (inlineCard_)
        return positionInlineCard();
    const QWidget* window = windowOf(view());
    if (!window)
        return;
    stage_ = NudgeStage::of(window);
    if (const NudgeTheme theme = stage_->fitted(request_.theme); theme != shownTheme_)
        updateRootView(theme);

    if (usesEditingLayout()) {
        keyboardEditingLayout();
        scheduleFocusRestore();
    } else if (formFactor().is<ModalFormFactor>()) {
        layoutModal();
    } else if (const auto* popover = formFactor().get<PopoverFormFactor>()) {
        layoutPopover(*popover);
    } else if (const auto* banner = formFactor().get<BannerFormFactor>()) {
        layoutBanner(*banner);
    } else {
        positionAnchorableNudge();
    }
}

bool NudgeViewController::fitsWhole(PresentationEngagement& engagement, const NudgeRenderRequest& request,
                                    const QWidget* window) {
    const NudgeStage stage = NudgeStage::of(window);
    NudgeTheme theme = stage.fitted(request.theme);
    const QSize safe = stage.size.shrunkBy(stage.insets);
    double width = stage.size.width();
    double room = safe.height();
    if (request.formFactor().is<ModalFormFactor>()) {
        width = theme.modalMaxContentWidth;
    } else if (request.formFactor().is<PopoverFormFactor>()) {
        width = theme.popoverMaxContentWidth;
        room = theme.popoverMaxHeight.value_or(room);
    }
    // Outside a dialog of the host's, a step that is too high scrolls, but only where its text stays readable.
    if (!window->isModal())
        return width > 0 && room >= readableStepHeight(theme);
    // Measured at its full height, which the window's height would otherwise cut.
    theme.modalMaxHeight = theme.popoverMaxHeight = std::nullopt;
    const StepContext context(request);
    HostingView view;
    markAsOverlay(&view);
    view.setRootView(context.wrap(NudgeView{engagement}, {request.nudge, request.stepIndex, theme, {}}));
    view.resize(qCeil(width), safe.height());
    view.layoutIfNeeded();
    const double height = view.sizeThatFits({.width = qCeil(width)}).height();
    if (width <= 0 || height > room)
        return false;
    // A host's dialog comes first: a popover or a banner lies over none of what the user reads or works in it.
    const QSizeF content(qCeil(width), std::ceil(height));
    if (const auto* popover = request.formFactor().get<PopoverFormFactor>())
        return !coversAnyControl(window, stage.popoverFrame(content, popover->position));
    if (const auto* banner = request.formFactor().get<BannerFormFactor>())
        return !coversAnyControl(window, stage.bannerFrame(content.height(), banner->position));
    return true;
}

void NudgeViewController::layoutModal() {
    const QSizeF content = measureContent(shownTheme_.modalMaxContentWidth);
    place(stage_->modalFrame(content), shownTheme_.shadow);
}

void NudgeViewController::layoutPopover(const PopoverFormFactor& popover) {
    const QSizeF content = measureContent(shownTheme_.popoverMaxContentWidth);
    place(stage_->popoverFrame(content, popover.position), shownTheme_.shadow);
}

void NudgeViewController::layoutBanner(const BannerFormFactor& banner) {
    const QSizeF content = measureContent(stage_->size.width());
    place(stage_->bannerFrame(content.height(), banner.position), shownTheme_.shadow);
}

void NudgeViewController::keyboardEditingLayout() {
    const QWidget* window = windowOf(view());
    const NudgeStage stage = NudgeStage::of(window);
    forgetAnchoredPosition();
    isOutOfSight_ = false;
    hostingView()->setSafeAreaInsets(QMarginsF(stage.insets.left(), stage.insets.top(), stage.insets.right(), 0));
    place(stage.editingFrame(keyboardFrameIn(window)), CSSShadow::zero());
    // The step now fills its view to the corners, so a keystroke need not repaint the dimming and the host beneath it.
    view()->setAttribute(Qt::WA_OpaquePaintEvent, shownTheme_.backgroundPrimaryColor.alpha() == 255);
}

void NudgeViewController::positionInlineCard() {
    QWidget* target = findTarget();
    if (!target)
        return logger()->debug("NudgeViewController#positionInlineCard: target not found for anchor=" +
                               formFactor().anchor().value_or(QString()));
    inlineCard_->place(target);
    isOutOfSight_ = false;
    reveal(shownTheme_.shadow);

    TextAnimationCoordinator& typing = *context_.textAnimationCoordinator;
    const bool isFirstPlacement = !std::exchange(hasStartedCardTextAnimations_, true);
    if (!isFirstPlacement && typing.hasPendingItems())
        typing.scheduleNext();
    else if (isFirstPlacement || !typing.areAnimationsComplete.peek())
        typing.start();
}

// Some layouts learn the size of their own content by being laid out, so the view takes the width first.
QSizeF NudgeViewController::measureContent(double width) {
    const int wholeWidth = qCeil(width);
    view()->resize(wholeWidth, view()->height());
    hostingView()->layoutIfNeeded();
    const double height = hostingView()->sizeThatFits({.width = wholeWidth}).height();
    return actualContentSize_ = QSizeF(wholeWidth, std::ceil(std::clamp<double>(height, 0, QWIDGETSIZE_MAX)));
}

void NudgeViewController::place(const QRectF& frame, const CSSShadow& shadow) {
    view()->setGeometry(QRect(frame.topLeft().toPoint(), frame.size().toSize()));
    reveal(shadow);
}

void NudgeViewController::reveal(const CSSShadow& shadow) {
    setAlpha(view(), 1);
    if (std::exchange(shownShadow_, shadow) != shadow) {
        setCornerRadius(view(), shownTheme_.cornerRadius);
        applyCssShadow(view(), shadow);
    }
    updateVisibility();
    didReveal.notify();
}

} // namespace kestrelon
