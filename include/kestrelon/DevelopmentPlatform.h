#pragma once

#include <kestrelon/Export.h>

#include <QString>

#include <optional>

namespace kestrelon {

/// The version of this SDK.
inline constexpr char sdkVersion[] = "3.13.0";

/// What the host app is written in.
enum class SDKType { reactNative, flutter, ios };

/// Whether the SDK runs as a plug-in of the analytics client or by itself.
enum class InstallationType { plugin, standalone };

/// "react-native", "flutter" or "ios".
KESTRELON_EXPORT QString rawValue(SDKType type);
KESTRELON_EXPORT std::optional<SDKType> sdkTypeFromRawValue(const QString& rawValue);

/// "Plugin" or "Standalone".
KESTRELON_EXPORT QString rawValue(InstallationType type);
KESTRELON_EXPORT std::optional<InstallationType> installationTypeFromRawValue(const QString& rawValue);

/// The host platform, with the library and version that are reported for it.
struct KESTRELON_EXPORT DevelopmentPlatform {
    SDKType sdk = SDKType::ios;
    QString library;
    QString version;

    /// The native SDK.
    static const DevelopmentPlatform& ios();
    /// The cross-platform wrappers report their own version.
    static DevelopmentPlatform reactNative(const QString& version);
    static DevelopmentPlatform flutter(const QString& version);

    QString rawValue() const;

    /// Library and version take no part.
    bool operator==(const DevelopmentPlatform& other) const { return sdk == other.sdk; }
};

} // namespace kestrelon
