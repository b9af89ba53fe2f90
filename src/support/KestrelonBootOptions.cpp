/*
 * Builds the end user and the boot options by moving the arguments into their fields. The
 * constructor that takes loose user values makes a `KestrelonEndUser` of them and delegates to the
 * other, so the check for identifiers has its one place in the end user's constructor.
 */
#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

KestrelonEndUser::KestrelonEndUser(std::optional<QString> userId, std::optional<QString> deviceId,
                                   QVariantMap userProperties)
    : user_id(std::move(userId)), device_id(std::move(deviceId)), user_properties(std::move(userProperties)) {
    // Tests the fields, since the parameters have been moved from by now. Only absence counts: an
    // empty text that is present gives no warning.
    if (!user_id && !device_id)
        logger()->warn("User ID or Device ID must be set for targeting to work");
}

KestrelonBootOptions::KestrelonBootOptions(KestrelonEndUser endUser,
                                           std::vector<KestrelonIntegration> eventIntegrations,
                                           std::optional<qint64> refreshIntervalSeconds)
    : user(std::move(endUser)), integrations(std::move(eventIntegrations)),
      autoRefreshIntervalSeconds(refreshIntervalSeconds) {}

KestrelonBootOptions::KestrelonBootOptions(std::optional<QString> userId, std::optional<QString> deviceId,
                                           std::vector<KestrelonIntegration> eventIntegrations,
                                           QVariantMap userProperties, std::optional<qint64> refreshIntervalSeconds)
    : KestrelonBootOptions(KestrelonEndUser(std::move(userId), std::move(deviceId), std::move(userProperties)),
                           std::move(eventIntegrations), refreshIntervalSeconds) {}

} // namespace kestrelon
