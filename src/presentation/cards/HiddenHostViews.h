#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// The host's widgets that a card has hidden to take their place. The host's own wishes prevail: a widget that it had
// hidden, or hides meanwhile, stays hidden afterwards, and one that it shows again is not hidden a second time. The
// focus that Qt took from a hidden widget goes back to it, unless it has moved on meanwhile.
class HiddenHostViews {
public:
    // Passes over the SDK's own views.
    void hide(const QWidgetList& views);
    void restore();

private:
    QList<QPointer<QWidget>> views_;
    QPointer<QWidget> focused_;
    QPointer<QWidget> focusTakenBy_;
};

} // namespace kestrelon
