#include "sdk/CallTrace.h"

#include "platform/LoggedUrl.h"

namespace kestrelon {

QString printed(ThemeMode mode) {
    constexpr std::array caseNames{"auto", "dark", "light"};
    return caseNames.at(std::size_t(mode));
}

QString printed(const QUrl& url) {
    return loggedUrl(url);
}

QString printed(const KestrelonBootOptions& options) {
    return formatted("KestrelonBootOptions(user_id: %1, device_id: %2, user_properties: %3, integrations: %4, "
                     "autoRefreshIntervalSeconds: %5)",
                     options.user.user_id, options.user.device_id, options.user.user_properties,
                     options.integrations.size(), options.autoRefreshIntervalSeconds);
}

QString printed(const AnalyticsIdentity& identity) {
    return formatted("AnalyticsIdentity(userId: %1, deviceId: %2, userProperties: %3)", identity.userId,
                     identity.deviceId, identity.userProperties);
}

QString printed(const AnalyticsEvent& event) {
    return formatted("AnalyticsEvent(eventType: %1, eventProperties: %2)", event.eventType, event.eventProperties);
}

} // namespace kestrelon
