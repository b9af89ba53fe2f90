/*
 * Moves the keyboard focus into a view and hands it back when the subscription ends.
 */
#include "presentation/ModalFocus.h"

#include "platform/host/Views.h"
#include "ui/HostingView.h"

#include <QPointer>

namespace kestrelon {

Subscription holdFocus(HostingView& view) {
    // The window remembers its focus also while another one is active.
    const QPointer previous = view.window()->focusWidget();
    view.setTrapsFocus(true);
    view.setFocus(Qt::OtherFocusReason);
    return Subscription([view = QPointer(&view), previous] {
        QWidget* focused = view ? view->window()->focusWidget() : nullptr;
        // If the view is gone or the focus has since moved elsewhere, nothing is restored, for
        // that would pull the focus from its new place.
        if (!focused || !isDescendant(focused, view))
            return;
        if (previous && previous->isVisible())
            previous->setFocus(Qt::OtherFocusReason);
        else
            focused->clearFocus();
    });
}

} // namespace kestrelon
