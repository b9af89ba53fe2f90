#pragma once

#include <kestrelon/Export.h>
#include <kestrelon/KestrelonLogger.h>

#include <QString>

#include <optional>

namespace kestrelon {

/// Where the project's data is kept.
enum class KestrelonServerZone { EU, US };

/// "EU" or "US".
KESTRELON_EXPORT QString rawValue(KestrelonServerZone zone);
KESTRELON_EXPORT std::optional<KestrelonServerZone> serverZoneFromRawValue(const QString& rawValue);

/// The language of the current locale without its region, such as "en". None if the locale names no language.
KESTRELON_EXPORT std::optional<QString> currentLanguageCode();

/// Given once, to a factory. Name only what differs from the defaults: `{.logLevel = KestrelonLogLevel::debug}`.
struct KESTRELON_EXPORT KestrelonInitOptions {
    KestrelonServerZone serverZone = KestrelonServerZone::US;
    /// Replace the zone's own hosts, for a proxy or a server of your own.
    std::optional<QString> serverUrl{};
    std::optional<QString> cdnUrl{};
    std::optional<QString> mediaUrl{};
    /// As a plug-in, drop the screen views that the analytics client tracks by itself.
    bool ignoreAnalyticsAutomaticScreenTracking = true;
    KestrelonLogLevel logLevel = KestrelonLogLevel::warn;
    /// Seconds between refreshes, unless a boot gives its own interval.
    std::optional<qint64> autoRefreshInterval{};
    std::optional<QString> locale = currentLanguageCode();

    /// Compact JSON, exactly as the engine receives it. Absent fields are left out.
    QString toString() const;
    /// Reads what toString() writes. None if a required key is missing or any value is of the wrong kind.
    static std::optional<KestrelonInitOptions> fromString(const QString& json);

    bool operator==(const KestrelonInitOptions&) const = default;
};

/// What an SDK was made with.
struct KestrelonEngagementConfig {
    QString apiKey;
    KestrelonInitOptions options{};
};

} // namespace kestrelon
