#include "sdk/SDKSettings.h"

#include "platform/BuildSettings.h"
#include "platform/Http.h"
#include "sdk/CallTrace.h"
#include "support/JsonReader.h"
#include "support/NumberParsing.h"

#include <kestrelon/KestrelonEngagementError.h>

namespace kestrelon::SDKSettings {
namespace {

struct Response {
    std::optional<QString> minimumSDKVersion;

    static Response decode(const JsonReader& in) { return {in.optional<QString>("minimumSDKVersion")}; }
};

// Empty for a malformed version.
QList<qint64> parseVersion(const QString& version) {
    QList<qint64> numbers;
    for (const QString& piece : version.split('.', Qt::SkipEmptyParts)) {
        const auto number = parseInteger(piece);
        if (!number)
            return {};
        numbers.append(*number);
    }
    return numbers;
}

std::nullopt_t giveUp(const QString& warning) {
    logger()->warn(warning);
    return std::nullopt;
}

std::nullopt_t fail(const QString& error) {
    return giveUp("Failed to fetch SDK settings. Continuing with default behavior (SDK enabled); responseError=" +
                  error);
}

std::nullopt_t failRequest(const QString& reason) {
    return fail(KestrelonEngagementError(KestrelonEngagementError::Kind::networkRequestFailed, reason).description());
}

std::optional<QString> handleResponse(const HttpResult& result) {
    if (result.timedOut)
        return giveUp("SDK settings request timed out. Continuing with default behavior (SDK enabled)");
    if (!result.response)
        return fail(result.error);
    if (result.response->status / 100 != 2)
        return failRequest("Unexpected status code: " + QString::number(result.response->status));
    if (result.response->body.isEmpty())
        return std::nullopt;
    try {
        return decodeJson<Response>(QString::fromUtf8(result.response->body)).minimumSDKVersion;
    } catch (const DecodingError& error) {
        return fail(error.description());
    }
}

std::optional<QString> fetchMinimumSDKVersion(const QString& apiKey, const KestrelonInitOptions& options,
                                              const DevelopmentPlatform& platform, Seconds timeout) {
    const auto url = settingsURL(options, platform);
    if (!url)
        return giveUp("Failed to build SDK settings URL.");
    if (std::ranges::any_of(apiKey, [](QChar character) { return character.category() == QChar::Other_Control; }))
        return failRequest("The API key holds control characters");
    if (timeout <= 0s)
        return handleResponse({.timedOut = true});
    return handleResponse(Http::sendAndWait({.url = *url,
                                             .headers = {{"Authorization", "Api-Key " + apiKey.toUtf8()},
                                                         {"Accept", "application/json"},
                                                         {"Content-Type", "application/json"}},
                                             .timeout = timeout,
                                             .deadline = timeout}));
}

} // namespace

bool shouldUseNoOpStub(const QString& apiKey, const KestrelonInitOptions& options, const QString& currentVersion,
                       const DevelopmentPlatform& platform, Seconds timeout) {
    const auto minimum = fetchMinimumSDKVersion(apiKey, options, platform, timeout);
    if (!minimum) {
        logger()->debug("No minimumSDKVersion configured; will initialize SDK; platform=" + platform.rawValue());
        return false;
    }
    const VersionOrder order = compareVersions(currentVersion, *minimum);
    if (order == VersionOrder::invalid)
        logger()->warn(formatted("SDK settings returned invalid minimumSDKVersion '%1'. Ignoring.; platform=%2",
                                 minimum, platform.rawValue()));
    else if (order == VersionOrder::lower)
        logger()->warn(formatted("SDK settings minimumSDKVersion '%1' is greater than current SDK version '%2'. "
                                 "Using no-op stub.; platform=%3",
                                 minimum, currentVersion, platform.rawValue()));
    else
        logger()->debug(
            formatted("minimumSDKVersion met; will initialize SDK; sdkVersion=%1, minimumVersion=%2, platform=%3",
                      currentVersion, minimum, platform.rawValue()));
    return order == VersionOrder::lower;
}

std::optional<QUrl> settingsURL(const KestrelonInitOptions& options, const DevelopmentPlatform& platform) {
    QString base = options.serverUrl.value_or(QString());
    if (base.isEmpty())
        base = options.serverZone == KestrelonServerZone::EU ? buildSettings().settingsOriginEU
                                                             : buildSettings().settingsOriginUS;
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    url.setPath(url.path(QUrl::FullyEncoded) + "/sdk/v1/init_config", QUrl::StrictMode);
    url.setQuery("platform=" + platform.rawValue());
    return url.adjusted(QUrl::RemoveFragment);
}

VersionOrder compareVersions(const QString& current, const QString& minimum) {
    QList<qint64> ours = parseVersion(current);
    QList<qint64> demanded = parseVersion(minimum);
    if (ours.isEmpty() || demanded.isEmpty())
        return VersionOrder::invalid;
    const qsizetype length = std::max(ours.size(), demanded.size());
    ours.resize(length, 0);
    demanded.resize(length, 0);
    return ours < demanded ? VersionOrder::lower : VersionOrder::notLower;
}

} // namespace kestrelon::SDKSettings
