#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"
#include "platform/MainQueue.h"
#include "sdk/CallTrace.h"
#include "sdk/DeviceFacts.h"
#include "sdk/Snippet.h"

namespace kestrelon {

void KestrelonEngagementImpl::setThemeMode(ThemeMode themeMode) {
    traceCall("themeMode(themeMode=%1)", themeMode);
    if (const auto snippet = callSnippet("window.engagement.setThemeMode", themeMode))
        evaluate(*snippet + ';');
}

void KestrelonEngagementImpl::reset(const QString& key, qint64 stepIndex) {
    traceCall("reset(key=%1, stepIndex=%2)", key, stepIndex);
    evaluate(callSnippet("window.engagement.qv.reset", key, stepIndex));
}

void KestrelonEngagementImpl::show(const QString& key, qint64 stepIndex) {
    traceCall("show(key=%1, stepIndex=%2)", key, stepIndex);
    post(callSnippet("window.engagement.qv.show", key, stepIndex));
}

// The location goes straight to the engine, so that an event forwarded right afterwards meets the new screen.
void KestrelonEngagementImpl::screen(const QString& screenName) {
    traceCall("screen(screenName=%1)", screenName);
    const auto snippet = callSnippet("globalThis.locationActions.setLocation",
                                     QVariantMap{{"href", screenName}, {"pathname", ""}, {"search", ""}});
    if (!snippet)
        return logger()->error("Failed to serialize location JSON");

    // A reposition that has yet to run serves every screen before it, so a burst of screens asks for one.
    post(snippet, [this](const auto&) {
        if (!isRepositionPosted_.exchange(true))
            MainQueue::post(whileHeld([this] {
                isRepositionPosted_ = false;
                updateAllNudgePositions();
            }));
    });
    // Once more when the host's transition has come to rest, which a later screen puts off.
    const std::lock_guard lock(mutex_);
    restingReposition_ = MainQueue::after(1s, whileHeld([this] { updateAllNudgePositions(); }));
}

void KestrelonEngagementImpl::closeAll() {
    traceCall("closeAll()");
    evaluate("window.engagement.qv.closeAll()");
}

// Hosts call this for every analytics event, so the trace reuses the JSON instead of printing the event again.
void KestrelonEngagementImpl::forwardEvent(const QVariantMap& event) {
    const Verbatim json = literalOr(event, "{}");
    traceCall("forwardEvent(eventProperties=%1)", json.text);
    hasForwardedEvent_ = true;
    post(callSnippet("window.engagement.forwardEvent", json));
    copyDeviceProperties(event);
}

void KestrelonEngagementImpl::copyDeviceProperties(const QVariantMap& event) {
    const std::lock_guard lock(mutex_);
    for (const auto& [key, forwardedKey] : deviceFacts()) {
        const QVariant value = event.value(event.contains(key) ? key : forwardedKey);
        if (value.typeId() == QMetaType::QString)
            userDeviceProperties_.insert(key, value.toString());
    }
}

QMap<QString, QString> KestrelonEngagementImpl::userDeviceProperties() const {
    const std::lock_guard lock(mutex_);
    return userDeviceProperties_;
}

void KestrelonEngagementImpl::addCallback(const QString& key, std::function<void()> function) {
    traceCall("addCallback(key=%1, function=%2)", key, printedFunction);
    const Task callback = function ? whileHeld(std::move(function)) : Task();
    perform([key, callback](JSContext& context) {
        const JSValue add = context.evaluateScript("window.engagement.addCallback.bind(window.engagement)");
        if (!add.isFunction())
            return logger()->warn("Engagement library has not been initialized, callback not added");
        const JSFunction native(context, key, 0, [callback](const JSArguments&) {
            MainQueue::post(callback);
            return JSUndefined();
        });
        context.call(add, {context.toJSValue(key), native});
    });
}

void KestrelonEngagementImpl::refresh() {
    traceCall("refresh()");
    post("window.engagement.refresh()", [](const auto& error) {
        if (error)
            logger()->warn("refresh failed: " + *error);
    });
}

void KestrelonEngagementImpl::setAutoRefreshInterval(qint64 seconds) {
    traceCall("setAutoRefreshInterval(seconds=%1)", seconds);
    evaluate(callSnippet("window.engagement.setAutoRefreshInterval", seconds));
}

void KestrelonEngagementImpl::updateLanguage(const QString& locale) {
    traceCall("updateLanguage(locale=%1)", locale);
    evaluate(callSnippet("window.engagement.updateLanguage", locale));
}

// The earlier router is destroyed after the lock, as it may hold anything of the host's.
void KestrelonEngagementImpl::setRouter(Router router) {
    traceCall("setRouter(router=%1)", printedFunction);
    const std::lock_guard lock(mutex_);
    router_.swap(router);
}

void KestrelonEngagementImpl::unsetRouter() {
    traceCall("unsetRouter()");
    Router earlier;
    const std::lock_guard lock(mutex_);
    router_.swap(earlier);
}

KestrelonEngagementImpl::Router KestrelonEngagementImpl::router() const {
    const std::lock_guard lock(mutex_);
    if (!router_)
        return {};
    return [weakSelf = weak_from_this(), router = router_](const QString& screen) {
        if (const auto self = weakSelf.lock(); self && !self->isReleased_)
            router(screen);
    };
}

void KestrelonEngagementImpl::_setUserProperties(const QVariantMap& userProperties) {
    traceCall("_setUserProperties(userProperties=%1)", userProperties);
    const Verbatim json = literalOr(userProperties, "{}");
    logger()->debug("Setting user properties to: " + json.text);
    post(callSnippet("window.engagement._setUserProperties", json), [](const auto& error) {
        if (error)
            logger()->error("Failed to set user properties: " + *error);
    });
}

} // namespace kestrelon
