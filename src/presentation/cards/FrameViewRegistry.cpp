/*
 * Counts the registrations of each anchor and keeps the content last published for it, with one
 * signal for new registrations and one for changed content.
 */
#include "presentation/cards/FrameViewRegistry.h"

#include "platform/MainQueue.h"

namespace kestrelon {
namespace {

constexpr Seconds unregisterDelay = 0.15s;

} // namespace

FrameViewRegistry& FrameViewRegistry::shared() {
    // This instance is never destroyed, so tasks still queued may go on using it.
    static auto& registry = *new FrameViewRegistry;
    return registry;
}

Subscription FrameViewRegistry::registerAnchor(const QString& anchor) {
    ++anchoredViewAnchors_[anchor];
    MainQueue::post([this, anchor] { onFrameRegistered.notify(anchor); });
    // A view that comes back within 0.15 s raises the count from 1 to 2 before the late removal
    // lowers it to 1, so the anchor stays registered throughout.
    return Subscription(
        [this, anchor] { MainQueue::after(unregisterDelay, [this, anchor] { unregisterAnchor(anchor); }).detach(); });
}

void FrameViewRegistry::unregisterAnchor(const QString& anchor) {
    if (--anchoredViewAnchors_[anchor] == 0)
        anchoredViewAnchors_.remove(anchor);
}

bool FrameViewRegistry::isRegistered(const QString& anchor) const {
    return anchoredViewAnchors_.contains(anchor) || lastPublishedContent_.contains(anchor);
}

void FrameViewRegistry::publish(const QString& anchor, Content content) {
    if (content)
        lastPublishedContent_[anchor] = std::move(content);
    else
        lastPublishedContent_.remove(anchor);
    onContentChanged.notify(anchor);
}

} // namespace kestrelon
