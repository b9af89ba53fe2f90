/*
 * Turns the host's mouse events into taps. A left press records where and on what it landed,
 * moving too far drops that record, and a left release turns what is left into a tap, which is
 * notified through the main queue.
 */
#include "platform/host/TapRecognizer.h"

#include "platform/MainQueue.h"
#include "platform/host/Overlay.h"
#include "platform/host/Views.h"

#include <QApplication>
#include <QMouseEvent>

namespace kestrelon {

void TapRecognizer::handle(QWidget* receiver, const QMouseEvent& event) {
    const bool isLeftButton = event.button() == Qt::LeftButton;
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        // Observers are looked for at the press, so one that is added before the release does not
        // hear of that tap.
        if (isLeftButton && events_.tapped.hasObservers())
            begin(receiver, event);
        return;
    }
    if (!press_)
        return;
    // Tested before the release, so letting go far away is no tap. With a drag distance of 10,
    // moving 6 across and 5 down makes 11 and drops the press for good.
    if ((event.globalPosition() - press_->globalPosition).manhattanLength() > QApplication::startDragDistance())
        press_.reset();
    else if (event.type() == QEvent::MouseButtonRelease && isLeftButton)
        finish();
}

// Qt has done the hit test: the first widget to get the press is the one under the pointer.
void TapRecognizer::begin(QWidget* receiver, const QMouseEvent& event) {
    // An ignored press is passed on to the parents at the same global position, and must not
    // replace the innermost receiver.
    const bool isPropagated =
        press_ && press_->globalPosition == event.globalPosition() && receiver->isAncestorOf(press_->receiver);
    if (isPropagated)
        return;
    QWidget* view = responderFor(receiver);
    press_ = {.receiver = receiver,
              .globalPosition = event.globalPosition(),
              .tap = {.window = receiver->window(),
                      .location = receiver->mapTo(receiver->window(), event.position().toPoint()),
                      .view = view,
                      .identifier = view->objectName(),
                      .isInOverlay = isInOverlay(receiver)}};
}

void TapRecognizer::finish() {
    Tap tap = std::exchange(press_, std::nullopt)->tap;
    tap.time = Clock::now();
    MainQueue::post([this, tap = std::move(tap)] { events_.tapped.notify(tap); });
}

} // namespace kestrelon
