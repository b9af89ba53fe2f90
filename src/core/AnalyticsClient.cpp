/*
 * Keeps the identity, session id, opt-out and plug-ins of one client behind a single mutex, and
 * tells the plug-ins of changes and events. A mutator changes the state and queues its plug-in
 * calls under one lock, then deliver() runs the queue with the mutex free, so that plug-ins can
 * call back into the client. One thread at a time drains the queue, which keeps the calls in the
 * order of the changes; a caller may return before its own deliveries have run.
 */
#include <kestrelon/AnalyticsClient.h>

#include "core/Clients.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"

namespace kestrelon {
namespace {

qint64 currentMilliseconds() {
    return Clock::currentDate().toMSecsSinceEpoch();
}

// Only an empty field is filled, so what the caller set on the event wins. T is deduced from
// `field` alone, which lets a plain qint64 convert to the optional.
template <typename T>
void fillIn(std::optional<T>& field, const std::type_identity_t<std::optional<T>>& value) {
    if (!field)
        field = value;
}

} // namespace

std::shared_ptr<AnalyticsClient> AnalyticsClient::make(const QString& apiKey, ServerZone serverZone) {
    const auto remoteConfig = std::make_shared<RemoteConfigClient>(
        RemoteConfigClient{.apiKey = apiKey, .serverZone = serverZone, .logger = logger()});
    const auto diagnostics = std::make_shared<DiagnosticsClient>(DiagnosticsClient::Configuration{
        .apiKey = apiKey, .serverZone = serverZone, .logger = logger(), .remoteConfigClient = remoteConfig});
    return std::shared_ptr<AnalyticsClient>(new AnalyticsClient({apiKey, diagnostics, remoteConfig}));
}

AnalyticsClient::AnalyticsClient(KestrelonContext context)
    : context_(std::move(context)), sessionId_(currentMilliseconds()) {}

// No delivery can be pending here, as deliver() holds a pointer to the client until the queue is
// empty. The plug-ins still added are torn down directly.
AnalyticsClient::~AnalyticsClient() {
    for (const auto& entry : std::as_const(plugins_))
        runLoggingExceptions([&] { entry.second->teardown(); });
}

void AnalyticsClient::add(const std::shared_ptr<UniversalPlugin>& plugin) {
    if (!plugin)
        return;
    const QString name = plugin->name();
    Lock lock(mutex_);
    // Adding under a name in use queues the old plug-in's teardown ahead of the new one's setup.
    dropPlugin(name);
    plugins_.emplaceBack(name, plugin);
    // Both calls are one delivery: if setup() throws, the session id is not passed on. The id is
    // that of this moment; a later change queues its own delivery behind. Capturing `this` is
    // enough, since deliver() keeps the client alive while it runs.
    deliveries_.emplace_back([this, plugin, sessionId = sessionId_] {
        plugin->setup(shared_from_this(), context_);
        plugin->onSessionIdChanged(sessionId);
    });
    deliver(lock);
}

void AnalyticsClient::remove(const QString& name) {
    Lock lock(mutex_);
    dropPlugin(name);
    deliver(lock);
}

std::shared_ptr<UniversalPlugin> AnalyticsClient::plugin(const QString& name) const {
    const Lock lock(mutex_);
    const auto found = std::ranges::find(plugins_, name, &Plugins::value_type::first);
    return found == plugins_.end() ? nullptr : found->second;
}

AnalyticsIdentity AnalyticsClient::identity() const {
    const Lock lock(mutex_);
    return identity_;
}

void AnalyticsClient::setIdentity(const AnalyticsIdentity& identity) {
    Lock lock(mutex_);
    changeIdentity(lock, identity);
}

void AnalyticsClient::setUserId(const std::optional<QString>& userId) {
    Lock lock(mutex_);
    changeIdentity(lock, {userId, identity_.deviceId, identity_.userProperties});
}

qint64 AnalyticsClient::sessionId() const {
    const Lock lock(mutex_);
    return sessionId_;
}

void AnalyticsClient::setSessionId(qint64 sessionId) {
    Lock lock(mutex_);
    if (std::exchange(sessionId_, sessionId) != sessionId)
        tellPlugins([sessionId](UniversalPlugin& plugin) { plugin.onSessionIdChanged(sessionId); });
    deliver(lock);
}

bool AnalyticsClient::optOut() const {
    const Lock lock(mutex_);
    return optOut_;
}

void AnalyticsClient::setOptOut(bool optOut) {
    Lock lock(mutex_);
    if (std::exchange(optOut_, optOut) != optOut)
        tellPlugins([optOut](UniversalPlugin& plugin) { plugin.onOptOutChanged(optOut); });
    deliver(lock);
}

void AnalyticsClient::track(const QString& eventType, const QVariantMap& eventProperties) {
    track(AnalyticsEvent{.eventType = eventType, .eventProperties = eventProperties});
}

void AnalyticsClient::track(AnalyticsEvent event) {
    Lock lock(mutex_);
    if (optOut_)
        return;
    fillIn(event.userId, identity_.userId);
    fillIn(event.deviceId, identity_.deviceId);
    fillIn(event.timestamp, currentMilliseconds());
    fillIn(event.sessionId, sessionId_);
    tellPlugins([shared = std::make_shared<AnalyticsEvent>(std::move(event))](UniversalPlugin& plugin) {
        plugin.execute(*shared);
    });
    deliver(lock);
}

void AnalyticsClient::reset() {
    Lock lock(mutex_);
    // onReset() is queued ahead of the identity change, which is left out if the identity was
    // already empty. Session id and opt-out stay.
    tellPlugins([](UniversalPlugin& plugin) { plugin.onReset(); });
    changeIdentity(lock, {});
}

void AnalyticsClient::changeIdentity(Lock& lock, AnalyticsIdentity identity) {
    if (std::exchange(identity_, identity) != identity)
        tellPlugins([identity = std::move(identity)](UniversalPlugin& plugin) { plugin.onIdentityChanged(identity); });
    deliver(lock);
}

void AnalyticsClient::dropPlugin(const QString& name) {
    const auto found = std::ranges::find(plugins_, name, &Plugins::value_type::first);
    if (found == plugins_.end())
        return;
    // The delivery takes over the pointer, so the plug-in lives until its teardown, which comes
    // after whatever was queued for it before.
    deliveries_.emplace_back([plugin = std::move(found->second)] { plugin->teardown(); });
    plugins_.erase(found);
}

void AnalyticsClient::tellPlugins(const std::function<void(UniversalPlugin&)>& tell) {
    for (const auto& entry : std::as_const(plugins_))
        deliveries_.emplace_back([tell, plugin = entry.second] { tell(*plugin); });
}

// Nobody waits for another's delivery: a plug-in may be waiting for the very thread that is tracking an event.
void AnalyticsClient::deliver(Lock& lock) {
    // With plug-ins A and B, an event e2 tracked inside A's execute(e1) only joins the queue: B
    // gets e1 first, then A and B get e2.
    if (std::exchange(isDelivering_, true))
        return;
    const auto self = shared_from_this(); // A plug-in may release the client.
    while (!deliveries_.empty()) {
        auto delivery = std::move(deliveries_.front());
        deliveries_.pop_front();
        lock.unlock();
        // The exchange makes the function a temporary, so its captures, perhaps the last pointer
        // to a plug-in, are released before the mutex is taken again.
        runLoggingExceptions(std::exchange(delivery, nullptr));
        lock.lock();
    }
    isDelivering_ = false;
    // Unlocked before `self` goes, which may be the last pointer and destroy the mutex with the
    // client.
    lock.unlock();
}

} // namespace kestrelon
