#pragma once

#include <kestrelon/KestrelonEngagementInterface.h>

#include <chrono>

namespace kestrelon {

/// How long a factory waits for the settings service at the most.
inline constexpr std::chrono::duration<double> defaultSettingsTimeout{1.25};

namespace KestrelonEngagementFactory {

/// Makes the SDK. Call it once, on any thread, after the QApplication exists, and keep the result.
///
/// It first asks the settings service whether this version may run. If the service demands a newer one, the result
/// does nothing but log; without an answer in time, the SDK runs. Never null.
KESTRELON_EXPORT std::shared_ptr<KestrelonEngagement>
make(const QString& apiKey, const std::optional<KestrelonInitOptions>& options = {},
     std::chrono::duration<double> settingsTimeout = defaultSettingsTimeout);

} // namespace KestrelonEngagementFactory

namespace KestrelonEngagementPluginFactory {

/// Makes a plug-in for an AnalyticsClient. Once added, it makes the SDK with the client's API key, keeps it booted as
/// the client's user, and passes events both ways.
KESTRELON_EXPORT std::shared_ptr<UniversalPlugin> make(const KestrelonInitOptions& options = {});

} // namespace KestrelonEngagementPluginFactory

/// The SDK that runs as a plug-in of this client; null until the plug-in is set up.
KESTRELON_EXPORT std::shared_ptr<KestrelonEngagementPlugin> engagement(const PluginHost& host);

// The same factories for the cross-platform wrappers, which report their own library and version.
// NOLINTBEGIN(bugprone-reserved-identifier): the wrappers know them by these names.

namespace __Flutter__KESDK_Factory {
KESTRELON_EXPORT std::shared_ptr<KestrelonEngagement> make(const QString& apiKey, const KestrelonInitOptions& options,
                                                           std::chrono::duration<double> settingsTimeout,
                                                           const QString& platformVersion);
}

namespace __ReactNative__KESDK_Factory {
KESTRELON_EXPORT std::shared_ptr<KestrelonEngagement> make(const QString& apiKey, const KestrelonInitOptions& options,
                                                           std::chrono::duration<double> settingsTimeout,
                                                           const QString& platformVersion);
}

namespace __Flutter__KESDK_PluginFactory {
KESTRELON_EXPORT std::shared_ptr<UniversalPlugin> make(const KestrelonInitOptions& options,
                                                       const QString& platformVersion);
}

// NOLINTEND(bugprone-reserved-identifier)

} // namespace kestrelon
