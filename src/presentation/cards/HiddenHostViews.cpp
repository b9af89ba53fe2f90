#include "presentation/cards/HiddenHostViews.h"

#include "platform/host/Views.h"

namespace kestrelon {

void HiddenHostViews::hide(const QWidgetList& views) {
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
}

void HiddenHostViews::restore() {
    for (const QPointer<QWidget>& view : std::exchange(views_, {}))
        if (view && !view->isWindow() && !view->testAttribute(Qt::WA_WState_ExplicitShowHide))
            view->show();
}

} // namespace kestrelon
