#pragma once

#include "platform/Subscription.h"

namespace kestrelon {

class HostingView;

// The keyboard's part of dimming: moves the focus into the view and keeps Tab there, so that keys do not reach the host
// beneath. When the subscription ends, a focus that is still in the view goes back to where it was.
Subscription holdFocus(HostingView& view);

} // namespace kestrelon
