#pragma once

class QWheelEvent;
class QWidget;

namespace kestrelon {

// A real wheel that arrives at the overlay goes first to the nudge under the pointer and its ancestors in the overlay,
// as Qt would pass it on. When none of them uses it, it goes to whatever lies below that nudge, down to the host's own
// widget under the pointer, which gets it as Qt would have delivered it without the overlay: mapped to it, with the
// same deltas, phase and modifiers, and passed on to its ancestors while they ignore it. So only a part of a nudge that
// scrolls itself, or a dimming that keeps the host out of reach, takes the wheel from the host.
//
// Returns whether the event has been delivered here, after which the caller's filter consumes it.
bool routeWheel(QWidget* receiver, QWheelEvent& event);

} // namespace kestrelon
