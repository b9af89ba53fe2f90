/*
 * Starts the engine's script in a JavaScript context: it sets the platform global, evaluates the
 * file and calls `init` with the API key and options. A missing or unreadable file ends the load
 * with a logged error. The key and addresses are masked for the log, while `init` gets them whole.
 */
#include "engine/BundleLoader.h"

#include "engine/BundleFinder.h"
#include "engine/js/JSContext.h"
#include "platform/LoggedUrl.h"
#include "support/ApiKeyMasking.h"
#include "support/JsonText.h"

#include <QFile>

namespace kestrelon {
namespace {

// Not even the length of a very short key is given away.
QString masked(const QString& apiKey) {
    // A key of four characters or fewer becomes "****"; from five on maskedApiKey() decides.
    return graphemeCount(apiKey) > 4 ? maskedApiKey(apiKey) : "****";
}

// The addresses may carry a user name and password.
QString loggedOptions(KestrelonInitOptions options) {
    // The options were passed by value, so this changes the copy for the log and not what `init`
    // receives.
    for (std::optional<QString>* address : {&options.serverUrl, &options.cdnUrl, &options.mediaUrl})
        if (*address)
            **address = loggedUrl(**address);
    return options.toString();
}

std::optional<QByteArray> readSource(QFile& file) {
    const bool isOpen = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (QByteArray source = isOpen ? file.readAll() : QByteArray(); isOpen && source.isValidUtf8())
        return source;
    logger()->error("Error loading JS bundle: " + (isOpen ? "The file is not UTF-8 text" : file.errorString()));
    return std::nullopt;
}

} // namespace

void loadBundle(JSContext& js, const KestrelonEngagementConfig& config, const DevelopmentPlatform& platform) {
    QFile file(BundleFinder::engineBundlePath());
    if (!file.exists())
        return logger()->error("Unable to find engagement.js");

    // Set before the bundle is evaluated, so that its code can read the platform while it loads.
    js.evaluateScript("__QV_PLATFORM__ = '" + platform.rawValue() + "';");
    const auto source = readSource(file);
    if (!source)
        return;

    logger()->debug("Loading JS bundle. platform=" + platform.rawValue() + ",apiKey=" + masked(config.apiKey) +
                    ",options=" + loggedOptions(config.options));
    js.evaluateUtf8(*source, true);
    // The key is written as a JSON string, so quotes and backslashes in it are escaped and cannot
    // break the script.
    js.evaluateScript("window.engagement.init(" + toJSONString(config.apiKey).value_or("\"\"") + ", " +
                      config.options.toString() + ")");
}

} // namespace kestrelon
