/*
 * Walks every descendant of the window, clears the pending flags of those not visible and
 * remembers them; the destructor sets the same flags again.
 */
#include "platform/host/OwedEvents.h"

namespace kestrelon {

OwedEventsHeldBack::OwedEventsHeldBack(const QWidget* window) {
    if (!window)
        return;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible())
            continue;
        const Owed owed{widget, widget->testAttribute(Qt::WA_PendingMoveEvent),
                        widget->testAttribute(Qt::WA_PendingResizeEvent)};
        if (!owed.move && !owed.resize)
            continue;
        widget->setAttribute(Qt::WA_PendingMoveEvent, false);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        held_.append(owed);
    }
}

OwedEventsHeldBack::~OwedEventsHeldBack() {
    for (const Owed& owed : std::as_const(held_)) {
        // The QPointer is null if the widget was deleted in the meantime.
        if (!owed.widget)
            continue;
        // A widget that was owed only a resize does not come to be owed a move too.
        if (owed.move)
            owed.widget->setAttribute(Qt::WA_PendingMoveEvent);
        if (owed.resize)
            owed.widget->setAttribute(Qt::WA_PendingResizeEvent);
    }
}

} // namespace kestrelon
