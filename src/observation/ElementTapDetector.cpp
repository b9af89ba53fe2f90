#include "observation/ElementTapDetector.h"

#include "platform/host/HostEvents.h"
#include "targeting/TargetLookup.h"

#include <kestrelon/FlutterElementStore.h>

namespace kestrelon {
namespace {

std::optional<QString> tappedElement(const Tap& tap) {
    if (tap.isInOverlay)
        return std::nullopt;
    if (!tap.identifier.isEmpty())
        return tap.identifier;
    const FlutterElementStore& store = FlutterElementStore::shared();
    // The store's frames are those of the active window, and mean nothing in a dialog.
    return store.isActive() && tap.window == activeWindow() ? store.findElement(tap.location) : std::nullopt;
}

} // namespace

void ElementTapDetector::handleTap(const Tap& tap) const {
    const auto identifier = tappedElement(tap);
    if (const auto onTap = onElementTapEvent; identifier && onTap)
        onTap(*identifier);
}

} // namespace kestrelon
