/*
 * Gathers the reports of three monitors and the host's own signals into calls on a single
 * delegate. Page and layout changes share one callback, while window changes are also logged and
 * put in the debug buffer, whether or not a delegate is there.
 */
#include "observation/ApplicationMonitor.h"

#include "platform/host/HostEvents.h"
#include "support/DebugLogs.h"

namespace kestrelon {

ApplicationMonitor& ApplicationMonitor::shared() {
    // Never deleted, so the callbacks that hold `this` stay valid until the process ends.
    static auto& monitor = *new ApplicationMonitor;
    return monitor;
}

void ApplicationMonitor::startMonitoring() {
    if (isMonitoring())
        return;
    const auto hierarchyChanged = [this] { report(&ApplicationMonitorDelegate::viewHierarchyChanged); };
    viewHierarchyMonitor_.startMonitoring(hierarchyChanged);
    viewControllerMonitor_.startMonitoring(hierarchyChanged);
    windowMonitor_.startMonitoring(std::bind_front(&ApplicationMonitor::navigationChanged, this));

    // This first entry is what makes isMonitoring() true and turns later calls away.
    subscriptions_.push_back(hostEvents().applicationDidBecomeActive.connect(
        [this] { report(&ApplicationMonitorDelegate::applicationEnteredForeground); }));
    subscriptions_.push_back(hostEvents().applicationDidEnterBackground.connect([this] {
        if (!delegate_.expired())
            logger()->debug(QString("Application Entered Background"));
    }));
}

void ApplicationMonitor::navigationChanged(const QString& event, const QString& screenName) {
    logger()->debug("Navigation Changed " + event + ": " + screenName);
    ViewHierarchyLogsBuffer::shared().store.append("View hierarchy updated: " + snakeCaseToTitle(screenName));
    report(&ApplicationMonitorDelegate::navigationChanged);
}

void ApplicationMonitor::report(void (ApplicationMonitorDelegate::*callback)()) const {
    // The lock keeps the delegate alive during the call; once it has died, reports are dropped.
    if (const auto delegate = delegate_.lock())
        std::invoke(callback, delegate);
}

} // namespace kestrelon
