#include "support/RawValues.h"

#include <kestrelon/DevelopmentPlatform.h>

namespace kestrelon {

constexpr auto rawValues(SDKType) {
    return std::array{"react-native", "flutter", "ios"};
}

constexpr auto rawValues(InstallationType) {
    return std::array{"Plugin", "Standalone"};
}

QString rawValue(SDKType type) {
    return rawValue<SDKType>(type);
}

std::optional<SDKType> sdkTypeFromRawValue(const QString& rawValue) {
    return fromRawValue<SDKType>(rawValue);
}

QString rawValue(InstallationType type) {
    return rawValue<InstallationType>(type);
}

std::optional<InstallationType> installationTypeFromRawValue(const QString& rawValue) {
    return fromRawValue<InstallationType>(rawValue);
}

const DevelopmentPlatform& DevelopmentPlatform::ios() {
    // Never destroyed: an engine that the host keeps in a global reads it while the process exits.
    static const auto& platform = *new DevelopmentPlatform{SDKType::ios, "kestrelon-engagement-kit", sdkVersion};
    return platform;
}

DevelopmentPlatform DevelopmentPlatform::reactNative(const QString& version) {
    return {SDKType::reactNative, "kestrelon-engagement-react-native", version};
}

DevelopmentPlatform DevelopmentPlatform::flutter(const QString& version) {
    return {SDKType::flutter, "kestrelon-engagement-flutter", version};
}

QString DevelopmentPlatform::rawValue() const {
    return kestrelon::rawValue(sdk);
}

} // namespace kestrelon
