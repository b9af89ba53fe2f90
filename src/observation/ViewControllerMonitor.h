#pragma once

#include "platform/Subscription.h"

#include <QString>

#include <vector>

namespace kestrelon {

// Reports, without a debounce, every page of the host that appears or disappears.
class ViewControllerMonitor {
public:
    void startMonitoring(const std::function<void()>& delegate);

    // False for the SDK's own controllers.
    static bool shouldTrack(const QString& typeName);

private:
    std::vector<Subscription> subscriptions_;
};

} // namespace kestrelon
