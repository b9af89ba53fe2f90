#include "presentation/cards/HiddenHostViews.h"

#include "platform/host/Views.h"

namespace kestrelon {

void HiddenHostViews::hide(const QWidgetList& views) {
    const QPointer<QWidget> window = views.isEmpty() ? nullptr : views.front()->window();
    const QPointer<QWidget> focused = window ? window->focusWidget() : nullptr;
    // Hiding runs the host's code, which may delete any of them.
    for (const QPointer<QWidget>& view : QList<QPointer<QWidget>>(views.begin(), views.end())) {
        if (!view || view->isHidden() || tag(view) == nudgeContainerTag || views_.contains(view))
            continue;
        views_.append(view);
        view->hide();
        // Qt sets this at every show() and hide(), so from now on it tells that the host has called one.
        if (view)
            view->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    if (window && focused && window->focusWidget() != focused && !focused->isVisibleTo(window)) {
        focused_ = focused;
        focusTakenBy_ = window->focusWidget();
    }
}

void HiddenHostViews::restore() {
    for (const QPointer<QWidget>& view : std::exchange(views_, {}))
        if (view && !view->isWindow() && !view->testAttribute(Qt::WA_WState_ExplicitShowHide))
            view->show();
    const QPointer<QWidget> focused = std::exchange(focused_, nullptr);
    const QPointer<QWidget> takenBy = std::exchange(focusTakenBy_, nullptr);
    // The focus may have gone to the card, which has left by now.
    const QWidget* current = focused ? focused->window()->focusWidget() : nullptr;
    if (focused && focused->isVisible() && (!current || current == takenBy))
        focused->setFocus(Qt::OtherFocusReason);
}

} // namespace kestrelon
