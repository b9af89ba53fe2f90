/*
 * Writes the init options as JSON text and reads them back, and converts server zones to and from
 * their raw texts. `toString` and `decodeOptions` are two halves of one format, so their keys and
 * types must agree. An absent optional is left out on writing and comes back absent, while one
 * value that does not fit makes `fromString` give up the whole record.
 */
#include "platform/Device.h"
#include "support/JsonReader.h"
#include "support/JsonText.h"

#include <kestrelon/KestrelonInitOptions.h>

namespace kestrelon {

// Stands ahead of its uses because an `auto` return type is known only once the body has been
// seen.
constexpr auto rawValues(KestrelonServerZone) {
    return std::array{"EU", "US"};
}

namespace {

KestrelonLogLevel decodeLogLevel(const JsonReader& in) {
    const int level = in.required<int>("logLevel");
    // Checked before the cast, which would accept a number that matches no level.
    if (level < static_cast<int>(KestrelonLogLevel::none) || level > static_cast<int>(KestrelonLogLevel::debug))
        in.fail("logLevel", "Unknown log level");
    return static_cast<KestrelonLogLevel>(level);
}

KestrelonInitOptions decodeOptions(const JsonReader& in) {
    return {.serverZone = in.required<KestrelonServerZone>("serverZone"),
            .serverUrl = in.optional<QString>("serverUrl"),
            .cdnUrl = in.optional<QString>("cdnUrl"),
            .mediaUrl = in.optional<QString>("mediaUrl"),
            .ignoreAnalyticsAutomaticScreenTracking = in.required<bool>("ignoreAnalyticsAutomaticScreenTracking"),
            .logLevel = decodeLogLevel(in),
            .autoRefreshInterval = in.optional<qint64>("autoRefreshInterval"),
            .locale = in.optional<QString>("locale")};
}

} // namespace

QString rawValue(KestrelonServerZone zone) {
    // The explicit template argument picks the template; a plain `rawValue(zone)` would choose
    // this function again and never return.
    return rawValue<KestrelonServerZone>(zone);
}

std::optional<KestrelonServerZone> serverZoneFromRawValue(const QString& rawValue) {
    return fromRawValue<KestrelonServerZone>(rawValue);
}

std::optional<QString> currentLanguageCode() {
    const QString code = Device::languageCode();
    return code.isEmpty() ? std::nullopt : std::optional(code);
}

QString KestrelonInitOptions::toString() const {
    const QJsonObject json =
        jsonObject({{"serverZone", serverZone},
                    {"serverUrl", serverUrl},
                    {"cdnUrl", cdnUrl},
                    {"mediaUrl", mediaUrl},
                    {"ignoreAnalyticsAutomaticScreenTracking", ignoreAnalyticsAutomaticScreenTracking},
                    {"logLevel", static_cast<int>(logLevel)},
                    {"autoRefreshInterval", autoRefreshInterval},
                    {"locale", locale}});
    // The fallback lacks the required keys, so `fromString` answers with nothing for it.
    return toJSONString(json).value_or("{}");
}

std::optional<KestrelonInitOptions> KestrelonInitOptions::fromString(const QString& json) {
    try {
        return decodeOptions(JsonReader(parseJson(json)));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace kestrelon
