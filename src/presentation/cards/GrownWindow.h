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
    explicit GrownWindow(QWidget* window);

    QWidget* window() const { return window_; }

    // After the card has left `formerContainer`, which lies in the window.
    void restore(QWidget* formerContainer);

private:
    void noteFrame();

    QPointer<QWidget> window_;
    QSize ownSize_;
    QSize lastSize_;
    bool isResizedElsewhere_ = false;
    Subscription frame_;
};

} // namespace kestrelon
