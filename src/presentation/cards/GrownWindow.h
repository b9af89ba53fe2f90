#pragma once

#include "platform/Subscription.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// A window that may grow to make room for a card. It gets its own size back when the card has gone, unless the user or
// the host has resized it meanwhile. A window of fixed size never grows, and one that fits its content does that again
// by itself.
class GrownWindow {
public:
    // The window that grows for a card, see growingWindow().
    explicit GrownWindow(QWidget* window);

    QWidget* window() const { return window_; }

    // Grows the window as far as its content needs, now that the card is in `container`. Qt does that by itself only
    // for a top-level window whose minimum size is its layout's, not for one whose host has set a minimum size of its
    // own, nor for a subwindow. Not inside a layout's own event: it lays out the container's ancestors first.
    void fit(QWidget* container);

    // After the card has left `formerContainer`, which lies in the window.
    void restore(QWidget* formerContainer);

private:
    void noteFrame();

    QPointer<QWidget> window_;
    QSize ownSize_;
    QSize lastSize_;
    QSize grownTo_;
    bool isResizedElsewhere_ = false;
    Subscription frame_;
};

} // namespace kestrelon
