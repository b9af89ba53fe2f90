/*
 * Takes analytics events from the script as JSON text, adds two properties of its own and passes
 * them to each integration that is set. An event goes from track, which parses and logs it, to
 * deliver, which tags it and makes the calls. The script gets an empty answer whatever happens.
 */
#include "engine/bridges/IntegrationsBridge.h"

#include "platform/LoggedUrl.h"
#include "platform/SystemLog.h"
#include "support/JsonText.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

IntegrationsBridge::IntegrationsBridge(JSContext& context, DevelopmentPlatform platform,
                                       InstallationType installationType)
    : NativeBridge(context, "IntegrationsBridge"), platform_(std::move(platform)), installationType_(installationType) {
    // The function holds a plain pointer to this bridge, which must therefore outlive any call of
    // it.
    addFunction({"track", 1, std::bind_front(&IntegrationsBridge::track, this)});
}

ConvertibleWithJavascript IntegrationsBridge::track(const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return {};
    const auto event = jsonStringToDictionary(*text);
    if (!event) {
        logger()->log("Failed to construct BaseEvent from provided event jsonString=" + loggedUrl(*text));
        return {};
    }
    // A clicked link is one of its properties.
    logger()->log("IntegrationsBridge#track event=" + loggedUrl(*text));
    // An event whose type is no string is logged above but goes no further. Missing properties
    // become an empty map.
    if (const QVariant type = event->value("event_type"); type.typeId() == QMetaType::QString)
        deliver(type.toString(), event->value("event_properties").toMap());
    return {};
}

void IntegrationsBridge::deliver(const QString& eventType, QVariantMap properties) {
    // Both inserts replace a property of the same name that the event brought along.
    properties.insert("[Lumivo] Library", libraryTag());
    properties.insert("[Lumivo] Mode", rawValue(installationType_).toLower());
    // An integration may replace the list, and one that throws must not cost the others their event.
    for (const KestrelonIntegration& integration : std::vector(integrations_))
        if (integration)
            runLoggingExceptions([&] { integration(eventType, properties); });
}

QString IntegrationsBridge::libraryTag() const {
    const auto tagOf = [](const DevelopmentPlatform& platform) { return platform.library + '/' + platform.version; };
    const DevelopmentPlatform& native = DevelopmentPlatform::ios();
    // On another platform both tags are joined: "a/1" and "b/2" give "a/1_b/2".
    return platform_ == native ? tagOf(native) : tagOf(platform_) + '_' + tagOf(native);
}

} // namespace kestrelon
