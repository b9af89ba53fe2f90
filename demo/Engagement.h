#pragma once

#include <kestrelon/KestrelonEngagement.h>

namespace demo {

// The two ways into the SDK. Either way the app ends up with `sdk`, and with `track` for its analytics events.
struct Engagement {
    std::shared_ptr<kestrelon::KestrelonEngagementPlugin> sdk;
    std::function<void(const QString& eventType)> track;

    static Engagement standalone(const QString& serverUrl, kestrelon::KestrelonIntegration onEvent);
    static Engagement asPlugin(const QString& serverUrl, kestrelon::KestrelonIntegration onEvent);
};

} // namespace demo
