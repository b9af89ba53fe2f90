/*
 * Turns an analytics client's calls into calls of one engagement. Set-up takes the given
 * engagement or makes one, then boots it with the client's identity; later identities either
 * update the user's properties or lead to a shutdown and another boot. Boots and shutdowns are
 * called directly, while events, screens and refreshes are posted to the main queue. Set-up has to
 * come first, since the other calls return early without an engagement.
 */
#include "sdk/KestrelonEngagementPluginImpl.h"

#include "platform/MainQueue.h"
#include "sdk/CallTrace.h"
#include "sdk/DeviceFacts.h"
#include "sdk/Factories.h"
#include "sdk/KestrelonEngagementImpl.h"
#include "sdk/UserIds.h"
#include "support/ApiKeyMasking.h"
#include "support/DebugLogs.h"

#include <kestrelon/AnalyticsClient.h>

namespace kestrelon {
namespace {

template <class... Arguments>
void trace(const QString& pattern, const Arguments&... arguments) {
    logger()->debug(formatted("KestrelonEngagementPlugin#" + pattern, arguments...));
}

void warnOfNoEngagement(const QString& operation) {
    logger()->warn("KestrelonEngagementPlugin#" + operation +
                   "; no engagement instance initialized, but expected to have one");
}

// The SDK keeps its integrations, and the client keeps the SDK, so both are held weakly. Runs on the engine thread.
KestrelonIntegration trackIntegrationEvent(const std::shared_ptr<KestrelonEngagement>& engagement,
                                           std::weak_ptr<AnalyticsClient> analytics) {
    // The cast gives null for an engagement of another class, such as the no-op stub. The note
    // below is then skipped, but events still reach the client.
    const std::weak_ptr weakFacade = std::dynamic_pointer_cast<KestrelonEngagementImpl>(engagement);
    return [weakFacade, analytics = std::move(analytics)](const QString& eventType, const QVariantMap& properties) {
        // The prefix includes the space: "[Lumivo] Shown" is noted, "[Lumivo]Shown" is not. The
        // note does not depend on the client still being there.
        if (const auto facade = weakFacade.lock(); facade && eventType.startsWith(u"[Lumivo] "))
            facade->noteTrackedLumivoEvent();
        if (const auto client = analytics.lock())
            client->track(eventType, properties);
    };
}

// Copies the device facts found among the properties to the top level under their forwarded keys,
// and leaves the originals in event_properties. A missing property yields an invalid QVariant, so
// it is skipped just like a value that is not a string.
QVariantMap forwardedRecord(const QString& eventType, const QVariantMap& properties) {
    QVariantMap record{{"event_type", eventType}, {"event_properties", properties}};
    for (const auto& [key, forwardedKey] : deviceFacts())
        if (const QVariant value = properties.value(key); value.typeId() == QMetaType::QString)
            record.insert(forwardedKey, value);
    return record;
}

} // namespace

KestrelonEngagementPluginImpl::KestrelonEngagementPluginImpl(KestrelonInitOptions options, DevelopmentPlatform platform)
    : options_(std::move(options)), platform_(std::move(platform)) {}

// The options and platform keep their defaults, which matter only if the given pointer is null and
// set-up falls back to the factory.
KestrelonEngagementPluginImpl::KestrelonEngagementPluginImpl(std::shared_ptr<KestrelonEngagement> engagementInstance)
    : engagementInstance_(std::move(engagementInstance)) {}

// The copy is made under the lock and shares ownership, so a caller can go on using it while a new
// set-up replaces the member.
std::shared_ptr<KestrelonEngagement> KestrelonEngagementPluginImpl::engagement() const {
    const std::lock_guard lock(mutex_);
    return engagement_;
}

// The earlier SDK is released after the lock, because that waits for its engine.
void KestrelonEngagementPluginImpl::setEngagement(std::shared_ptr<KestrelonEngagement> engagement) {
    // The swap leaves the earlier pointer in the parameter, which outlives the lock guard.
    // Assigning to the member instead could run the destructor with the mutex held.
    const std::lock_guard lock(mutex_);
    engagement_.swap(engagement);
}

void KestrelonEngagementPluginImpl::setup(const std::shared_ptr<AnalyticsClient>& analyticsClient,
                                          const KestrelonContext& kestrelonContext) {
    // Must come before the boot, because it clears the remembered identity and chooses the
    // engagement to boot.
    initializeKestrelonEngagement(kestrelonContext);
    if (kestrelonContext.diagnosticsClient)
        kestrelonContext.diagnosticsClient->setTag("sdk.engagement.version", sdkVersion);
    const AnalyticsIdentity identity = analyticsClient ? analyticsClient->identity() : AnalyticsIdentity();
    trace("setup; identity=%1", identity);
    // Set before the boot, which hands this pointer to the integration that tracks the SDK's
    // events.
    analytics_ = analyticsClient;
    maybeBootOrBootAgain(identity);
}

// Clearing the remembered state makes a repeated set-up boot again even for the same user, and
// makes the next session ID count as the first. A given engagement is shut down and reused; one
// made here is let go before its successor is made.
void KestrelonEngagementPluginImpl::initializeKestrelonEngagement(const KestrelonContext& context) {
    if (engagement_)
        engagement_->shutdown();
    hasBooted_ = false;
    userId_.reset();
    deviceId_.reset();
    sessionId_.reset();
    setEngagement(engagementInstance_);
    if (engagement_)
        return;
    trace("initializeKestrelonEngagement; making new instance. apiKey=%1, options=%2", maskedApiKey(context.apiKey),
          options_.toString());
    setEngagement(KestrelonEngagementFactory::makeEngagement(context, options_, platform_, defaultSettingsTimeout));
}

void KestrelonEngagementPluginImpl::onIdentityChanged(const AnalyticsIdentity& identity) {
    trace("onIdentityChanged; identity=%1", identity);
    maybeBootOrBootAgain(identity);
}

void KestrelonEngagementPluginImpl::maybeBootOrBootAgain(const AnalyticsIdentity& identity) {
    trace("maybeBootOrBootAgain; userId=%1, deviceId=%2, userProperties=%3", identity.userId, identity.deviceId,
          identity.userProperties);
    if (!engagement_)
        return;
    // Compared before the members are overwritten, or every identity would look like the same
    // user. After a boot as u1 on d1, the same pair only updates the properties, while u2 on d1
    // shuts down and boots again.
    const bool isSameUser = identity.userId == userId_ && identity.deviceId == deviceId_;
    userId_ = identity.userId;
    deviceId_ = identity.deviceId;
    if (hasBooted_ && isSameUser)
        return engagement_->_setUserProperties(identity.userProperties);
    if (hasBooted_)
        engagement_->shutdown();

    // One usable ID is enough for a boot.
    if (!usableId(userId_) && !usableId(deviceId_))
        return;
    hasBooted_ = true;
    engagement_->boot(KestrelonBootOptions(usableId(userId_), usableId(deviceId_),
                                           {trackIntegrationEvent(engagement_, analytics_)}, identity.userProperties));
}

void KestrelonEngagementPluginImpl::onSessionIdChanged(qint64 sessionId) {
    trace("onSessionIdChanged; sessionId=%1", sessionId);
    if (!engagement_)
        return warnOfNoEngagement("onSessionIdChanged");
    // Stores the new ID and gives back the old one. With 100, 100, 200 after a set-up, the first
    // is only remembered, the second changes nothing, and the third asks for a refresh.
    const auto previous = std::exchange(sessionId_, sessionId);
    if (!previous || previous == sessionId)
        return trace("onSessionIdChanged; not rebooting since session ID has not changed; sessionId=%1, "
                     "previousSessionId=%2",
                     sessionId, previous);
    trace("onSessionIdChanged; session ID changed, calling refresh(); sessionId=%1, previousSessionId=%2", sessionId,
          previous);
    postToEngagement(&KestrelonEngagement::refresh);
}

void KestrelonEngagementPluginImpl::execute(AnalyticsEvent& event) {
    trace("execute event=%1", event);
    QJsonObject properties;
    try {
        // Absent event_properties, or a value that is not an object, become an empty object, and
        // the event still goes on. Only an encoding error drops it here.
        properties = event.encodableSnapshot().value("event_properties").toObject();
    } catch (const EncodingError& error) {
        return logger()->error(QString("KestrelonEngagementPlugin#execute; failed to encode event properties: ") +
                               error.what());
    }
    // Stands before the engagement check, so the buffer also gets events that arrive before
    // set-up.
    AnalyticsSdkCallsLogsBuffer::shared().store.append(
        [&] { return makeAnalyticsCallLogEntry(event.eventType, properties); });
    if (!engagement_)
        return warnOfNoEngagement("execute");

    const QJsonValue screenName = properties.value("[Kestrelon] Screen Name");
    const bool isScreenView = event.eventType == u"[Kestrelon] Screen Viewed" && screenName.isString();
    // With this option on, the whole event stops here: neither screen() nor forwardEvent() is
    // called for it.
    if (isScreenView && engagement_->config().options.ignoreAnalyticsAutomaticScreenTracking)
        return logger()->debug(
            "-- ignoring [Kestrelon] Screen Viewed event because ignoreAnalyticsAutomaticScreenTracking is enabled");
    if (isScreenView)
        trackScreenView(screenName.toString());
    // The record is built now and moved into the task, so the task does not refer to the caller's
    // event.
    postToEngagement([record = forwardedRecord(event.eventType, properties.toVariantMap())](
                         KestrelonEngagement& engagement) { engagement.forwardEvent(record); });
}

// Skipping a name affects only screen(): execute() still forwards the event itself.
void KestrelonEngagementPluginImpl::trackScreenView(const QString& screenName) const {
    if (screenName.isEmpty())
        logger()->debug("-- [Kestrelon] Screen Viewed event has no screenName");
    else if (screenName.startsWith(u"KSN__"))
        logger()->debug("-- ignoring [Kestrelon] Screen Viewed event for internal KSN__* view");
    else
        postToEngagement([screenName](KestrelonEngagement& engagement) { engagement.screen(screenName); });
}

// The task is bound to the engagement of this moment, and weakly. If a set-up replaces it
// meanwhile, the call does not move to the new one: it reaches the old one if that still lives,
// and is dropped otherwise.
void KestrelonEngagementPluginImpl::postToEngagement(std::function<void(KestrelonEngagement&)> call) const {
    MainQueue::post([weakEngagement = std::weak_ptr(engagement_), call = std::move(call)] {
        if (const auto engagement = weakEngagement.lock())
            call(*engagement);
    });
}

// Null when the host has no plug-in of this name, when that plug-in is of another class, or before
// its set-up.
std::shared_ptr<KestrelonEngagementPlugin> engagement(const PluginHost& host) {
    const auto plugin = std::dynamic_pointer_cast<KestrelonEngagementPluginImpl>(
        host.plugin(KestrelonEngagementPluginImpl::pluginName));
    return plugin ? plugin->engagement() : nullptr;
}

} // namespace kestrelon
