/*
 * Gathers what the system tells about the device, its locale and the host app, adds the fixed
 * names of the platform, and returns it all as JSON text.
 */
#include "engine/DeviceProperties.h"

#include "platform/Device.h"
#include "support/JsonText.h"

namespace kestrelon {
namespace {

// Turns an empty text into nothing, so that a value the system did not give is not passed on as a
// real one and value_or() can replace it.
std::optional<QString> unlessEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

QString deviceProperties() {
    // The fixed values are those by which the engine and the servers know this SDK.
    const QJsonObject record = jsonObject({{"platform", "iOS"},
                                           {"os_name", "ios"},
                                           {"os_version", Device::systemVersion()},
                                           {"device_model", deviceModelIdentifier()},
                                           {"device_manufacturer", "Apple"},
                                           {"device_brand", "Apple"},
                                           {"device_family", Device::model()},
                                           {"language", unlessEmpty(Device::languageCode())},
                                           {"country", unlessEmpty(Device::regionCode())},
                                           {"version", unlessEmpty(Device::applicationVersion())}});
    // Should the record fail to convert, the caller still gets a valid, empty JSON object.
    return toJSONString(record).value_or("{}");
}

QString deviceModelIdentifier() {
    // When the machine name is empty, "device_model" thus holds the same text as "device_family".
    return unlessEmpty(Device::machine()).value_or(Device::model());
}

} // namespace kestrelon
