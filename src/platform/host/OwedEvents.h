#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kestrelon {

// Any QWidget::render hands every hidden widget of the window the move and resize events that Qt still owes it, which
// runs the layouts of the host's hidden pages long before the host shows them, and moves their children. While one of
// these lives those events are held back, and afterwards they are owed as before. Main thread only; keep one for the
// time of a render and no longer, since a widget shown meanwhile would miss its first resize event.
class OwedEventsHeldBack {
public:
    explicit OwedEventsHeldBack(const QWidget* window);
    OwedEventsHeldBack(const OwedEventsHeldBack&) = delete;
    OwedEventsHeldBack& operator=(const OwedEventsHeldBack&) = delete;
    ~OwedEventsHeldBack();

private:
    struct Owed {
        QPointer<QWidget> widget;
        bool move, resize;
    };
    QList<Owed> held_;
};

} // namespace kestrelon
