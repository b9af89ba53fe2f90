#pragma once

#include "observation/ViewControllerMonitor.h"
#include "observation/ViewHierarchyMonitor.h"
#include "observation/WindowMonitor.h"

#include <memory>

namespace kestrelon {

class ApplicationMonitorDelegate {
public:
    virtual ~ApplicationMonitorDelegate() = default;

    virtual void applicationEnteredForeground() = 0;
    // A window came, went, or gained or lost the focus.
    virtual void navigationChanged() = 0;
    // A page came or went, or the host's content was laid out anew.
    virtual void viewHierarchyChanged() = 0;
};

// The one entry through which the SDK hears of the host's life. Main thread only.
class ApplicationMonitor {
public:
    static ApplicationMonitor& shared();

    // The newest delegate gets the reports, for as long as it lives.
    void setDelegate(std::weak_ptr<ApplicationMonitorDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isMonitoring() const { return !subscriptions_.empty(); }

    // Starts the other monitors too. Only the first call does anything, and nothing stops them.
    void startMonitoring();

private:
    void navigationChanged(const QString& event, const QString& screenName);
    void report(void (ApplicationMonitorDelegate::*callback)()) const;

    std::weak_ptr<ApplicationMonitorDelegate> delegate_;
    ViewHierarchyMonitor viewHierarchyMonitor_;
    ViewControllerMonitor viewControllerMonitor_;
    WindowMonitor windowMonitor_;
    std::vector<Subscription> subscriptions_;
};

} // namespace kestrelon
