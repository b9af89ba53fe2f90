/*
 * Passes on the appearing and disappearing of host pages, leaving out the SDK's own by the start
 * of their type names. The same test serves ViewHierarchyMonitor.
 */
#include "observation/ViewControllerMonitor.h"

#include "platform/host/HostEvents.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

void ViewControllerMonitor::startMonitoring(const std::function<void()>& delegate) {
    const auto hook = [&](const Signal<const QString&>& signal, const QString& name) {
        // Holds a copy of the delegate, since the reference is good for this call alone.
        subscriptions_.push_back(signal.connect([delegate](const QString& typeName) {
            if (shouldTrack(typeName))
                delegate();
        }));
        logger()->debug("Successfully swizzled UIViewController." + name);
    };
    hook(hostEvents().viewControllerDidAppear, "viewDidAppear");
    hook(hostEvents().viewControllerDidDisappear, "viewDidDisappear");
}

bool ViewControllerMonitor::shouldTrack(const QString& typeName) {
    constexpr std::array<QStringView, 6> ownPrefixes{u"KestrelonEngagement", u"NudgeView",    u"ElementSelector",
                                                     u"PassThroughView",     u"DebugOverlay", u"Engagement"};
    // Compares the start, with case: "NudgeViewController" is left out, "MyNudgeView" is tracked.
    return std::ranges::none_of(ownPrefixes, [&](QStringView prefix) { return typeName.startsWith(prefix); });
}

} // namespace kestrelon
