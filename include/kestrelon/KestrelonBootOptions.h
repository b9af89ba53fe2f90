#pragma once

#include <kestrelon/Export.h>

#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace kestrelon {

/// Receives the SDK's own analytics events. It is called on the engine's thread, so it must not wait for the main one.
using KestrelonIntegration = std::function<void(const QString& eventType, const QVariantMap& eventProperties)>;

/// The user whom guides and surveys are targeted at.
struct KESTRELON_EXPORT KestrelonEndUser {
    /// Warns when neither id is given.
    explicit KestrelonEndUser(std::optional<QString> userId, std::optional<QString> deviceId = std::nullopt,
                              QVariantMap userProperties = {});

    std::optional<QString> user_id;
    std::optional<QString> device_id;
    QVariantMap user_properties;
};

/// The whole input of one boot.
struct KESTRELON_EXPORT KestrelonBootOptions {
    explicit KestrelonBootOptions(KestrelonEndUser endUser, std::vector<KestrelonIntegration> eventIntegrations = {},
                                  std::optional<qint64> refreshIntervalSeconds = std::nullopt);
    KestrelonBootOptions(std::optional<QString> userId, std::optional<QString> deviceId,
                         std::vector<KestrelonIntegration> eventIntegrations = {}, QVariantMap userProperties = {},
                         std::optional<qint64> refreshIntervalSeconds = std::nullopt);

    KestrelonEndUser user;
    /// Called in this order for every event.
    std::vector<KestrelonIntegration> integrations;
    std::optional<qint64> autoRefreshIntervalSeconds;
};

} // namespace kestrelon
