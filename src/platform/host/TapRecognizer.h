#pragma once

#include "platform/host/HostEvents.h"

#include <optional>

class QMouseEvent;

namespace kestrelon {

// Makes taps of the mouse events that Qt delivers to widgets, each of which it may see once per ancestor.
class TapRecognizer {
public:
    explicit TapRecognizer(HostEvents& events) : events_(events) {}

    void handle(QWidget* receiver, const QMouseEvent& event);

private:
    struct Press {
        QPointer<QWidget> receiver;
        QPointF globalPosition;
        Tap tap;
    };

    void begin(QWidget* receiver, const QMouseEvent& event);
    void finish();

    HostEvents& events_;
    std::optional<Press> press_;
};

} // namespace kestrelon
