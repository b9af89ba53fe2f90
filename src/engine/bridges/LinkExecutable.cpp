/*
 * Decodes a link action and sends it one of three ways: to the host's router, the in-app browser
 * or the system. Checks are made before anything is scheduled, and each that fails is logged and
 * answered with false. The opening itself runs later, so its failure shows in the log and not in
 * the answer.
 */
#include "engine/bridges/LinkExecutable.h"

#include "engine/bridges/DelegateCalls.h"
#include "engine/bridges/NativeBridge.h"
#include "model/Action.h"
#include "platform/LoggedUrl.h"
#include "platform/OpenUrl.h"
#include "support/JsonReader.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

using Delegate = std::weak_ptr<EngineDelegate>;

// Lets the nudge that holds the link leave the screen first.
constexpr Seconds inAppBrowserDelay = 300ms;

ConvertibleWithJavascript refuse(const QString& reason) {
    return failWith("Failed to perform linkExecutable, " + reason, false);
}

ConvertibleWithJavascript routeToScreen(const Delegate& delegate, const QString& value) {
    const QString identifier = value.trimmed();
    if (identifier.isEmpty())
        return refuse("invalid router operation: empty screen identifier");
    const auto sdk = delegate.lock();
    // The router is fetched and copied now, so that a missing one can still be answered with
    // false; the posted call uses this copy.
    const EngineDelegate::Router router = sdk ? sdk->router() : nullptr;
    if (!router)
        return refuse("no router registered");
    postToDelegate(delegate, [router, identifier](EngineDelegate&) { router(identifier); });
    return true;
}

void presentInAppBrowser(const Delegate& delegate, const QUrl& url) {
    const auto sdk = delegate.lock();
    // The order matters: with the delegate gone nothing is opened, the system is tried only when
    // the in-app browser declines, and the error is logged only when both fail.
    if (sdk && !sdk->presentInAppBrowser(url) && !openUrl(url))
        logger()->error("Failed to present safari view controller, unable to open URL: " + loggedUrl(url));
}

void openWithSystem(const QUrl& url) {
    if (!openUrl(url))
        logger()->warn("Unable to open URL: " + loggedUrl(url));
}

ConvertibleWithJavascript openLink(const Delegate& delegate, const LinkAction& action, bool forceNewTab) {
    const QUrl url(action.value);
    if (!url.isValid())
        return refuse("malformed URL: " + loggedUrl(action.value));
    if (url.scheme().isEmpty())
        return refuse("missing URL scheme: " + loggedUrl(action.value));

    // Asked of the text, because QUrl lowers the scheme and only the exact ones stay in the app.
    const bool isWebLink = action.value.startsWith("http:") || action.value.startsWith("https:");
    // The in-app browser needs all three conditions. A link that starts with "HTTPS:", one with
    // forceNewTab set or one with the blank operation goes to the system, without the delay.
    if (isWebLink && !forceNewTab && action.operation != LinkOperation::blank)
        MainQueue::after(inAppBrowserDelay, std::bind_front(presentInAppBrowser, delegate, url)).detach();
    else
        postToDelegate(delegate, [url](EngineDelegate&) { openWithSystem(url); });
    // True means that the link was dispatched, not that it has opened.
    return true;
}

} // namespace

ConvertibleWithJavascript linkExecutable(const Delegate& delegate, const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return refuse("invalid parameters");
    try {
        const auto action = decodeJson<LinkAction>(*text);
        // Comes before the URL checks, since a router action's value is a screen identifier, which
        // has no scheme.
        if (action.operation == LinkOperation::router)
            return routeToScreen(delegate, action.value);
        return openLink(delegate, action, arguments[1].toBool().value_or(false));
    } catch (const DecodingError& error) {
        // Caught here because a native function must not throw into the engine.
        return refuse("unable to decode link action: " + error.description());
    }
}

} // namespace kestrelon
