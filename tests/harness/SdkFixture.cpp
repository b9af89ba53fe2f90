/*
 * Runs the SDK against a loopback server and lets a test wait until its engine has the nudges. The
 * constructor sets up the server's answers, boot() makes the SDK on first use and registers a
 * callback that appends to a list under a mutex, and the readers work on copies of that list. The
 * accessors at the end reach into the implementation, so they need an engagement to exist.
 */
#include "harness/SdkFixture.h"

#include "presentation/EngagementWindowManager.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QJsonDocument>

namespace kestrelon::test {
namespace {

// The engine holds events back until it has the user's nudges. This one has no type, and tells when it is looked at.
constexpr auto sendProbe =
    "globalThis.isLoaded = false; engagement.forwardEvent({ get event_type() { isLoaded = true; } })";

} // namespace

SdkFixture::SdkFixture(const QJsonArray& nudges, const QJsonObject& extras) {
    server.respond("/sdk/v1/init_config", {.body = "{}"});
    serve(nudges, extras);
}

// The callback from boot() captures this fixture, and the mutex and event list are declared after
// `engagement`, so they would be destroyed before it. Resetting here releases the SDK while both
// still exist.
SdkFixture::~SdkFixture() {
    engagement.reset();
    settle();
}

void SdkFixture::serve(const QJsonArray& nudges, const QJsonObject& extras) {
    QJsonObject answer = extras;
    // Inserted last, so it replaces a "nudges" member in `extras`.
    answer.insert("nudges", nudges);
    server.respond(nudgesPath, {.body = QJsonDocument(answer).toJson()});
}

KestrelonInitOptions SdkFixture::options() const {
    return {.serverUrl = server.origin()};
}

void SdkFixture::boot(const QString& userId, const QVariantMap& userProperties) {
    // A second boot reuses the same SDK, and events recorded earlier stay in the list.
    if (!engagement)
        engagement = KestrelonEngagementFactory::make(apiKey, options(), 10s);
    const auto record = [this](const QString& type, const QVariantMap& properties) {
        const std::lock_guard lock(mutex_);
        events_.append({type, properties});
    };
    engagement->boot(KestrelonBootOptions(userId, std::nullopt, {record}, userProperties));
    waitUntilBooted();
}

void SdkFixture::waitUntilBooted() {
    settle();
    ContextManager& engine = facade().contextManager();
    engine.evaluate(sendProbe);
    // The getter runs only when the engine processes the held-back event, which sets `isLoaded`. A
    // timeout is recorded as a failure, but the test goes on.
    EXPECT_TRUE(waitUntil([&] { return engine.evaluateToString("isLoaded") == "true"; })) << "No nudges were loaded";
    advanceClock(100ms);
}

void SdkFixture::forwardEvent(const QString& type, const QVariantMap& properties) {
    engagement->forwardEvent({{"event_type", type}, {"event_properties", properties}});
    settle();
}

QList<SdkFixture::Event> SdkFixture::events() const {
    const std::lock_guard lock(mutex_);
    return events_;
}

QList<SdkFixture::Event> SdkFixture::events(const QString& type) const {
    QList<Event> matching = events();
    matching.removeIf([&](const Event& event) { return event.type != type; });
    return matching;
}

QStringList SdkFixture::eventTypes() const {
    QStringList types;
    for (const Event& event : events())
        types.append(event.type);
    return types;
}

std::optional<int> SdkFixture::shownStep(qint64 variantId) const {
    const auto& views = windowManager().activeNudgeViews();
    const auto found = views.find(variantId);
    // A variant can be active without a render request, so being in the map is not enough to have
    // a step.
    if (found == views.end() || !found->second.renderRequest)
        return std::nullopt;
    return found->second.renderRequest->stepIndex;
}

// A null `engagement` must not get here, and an object of another class makes the cast throw
// std::bad_cast.
KestrelonEngagementImpl& SdkFixture::facade() const {
    return dynamic_cast<KestrelonEngagementImpl&>(*engagement);
}

EngagementWindowManager& SdkFixture::windowManager() const {
    return facade().windowManager();
}

} // namespace kestrelon::test
