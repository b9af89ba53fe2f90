#pragma once

#include "platform/host/HostEvents.h"

namespace kestrelon {

// Posts the appearance and layout events. Inside Qt's event it only takes note; the widgets are looked at later.
class PageObserver {
public:
    explicit PageObserver(HostEvents& events) : events_(events) {}

    void handle(QWidget* view, const QEvent& event);

private:
    using Views = QList<QPointer<QWidget>>;

    void noteAppearance(const QWidget* view, const Signal<const QString&>& signal);
    void noteLayoutRequest(QWidget* view);
    void noteLayout(QWidget* view, Views& pending);
    void reportLayouts();

    HostEvents& events_;
    Views laidOut_;
    // Those in which a subview came or went.
    Views changed_;
};

} // namespace kestrelon
