#pragma once

#include "harness/Harness.h"
#include "harness/LoopbackServer.h"

#include <kestrelon/KestrelonEngagement.h>

#include <mutex>

namespace kestrelon {
class EngagementWindowManager;
class KestrelonEngagementImpl;
} // namespace kestrelon

namespace kestrelon::test {

// The real SDK with the shipped bundle, and a loopback server for its nudges. It links the whole library, so use it
// from tests/sdk or tests/journeys.
//
//     HostApp host;
//     SdkFixture sdk({nudgeJson});
//     sdk.boot();
//     sdk.forwardEvent("Checkout");
//     EXPECT_EQ(sdk.shownStep(1), 0);
class SdkFixture {
public:
    struct Event {
        QString type;
        QVariantMap properties;
    };

    static constexpr char apiKey[] = "test-api-key";
    static constexpr char nudgesPath[] = "/sdk/v1/nudges";

    // Starts the server only. `extras` are further members of its answer, such as "theme" and "isTestUser".
    explicit SdkFixture(const QJsonArray& nudges = {}, const QJsonObject& extras = {});
    // Releases the SDK and waits for its views to go.
    ~SdkFixture();

    // Changes the answer for the next boot or refresh.
    void serve(const QJsonArray& nudges, const QJsonObject& extras = {});
    // Options that point at the server.
    KestrelonInitOptions options() const;

    // Makes the SDK through the public factory if there is none yet, and boots it. Returns when the nudges are loaded,
    // those that are due are on screen, and taps are being watched, for which the clock moves on by 0.1 s.
    void boot(const QString& userId = "user-1", const QVariantMap& userProperties = {});
    // For any other way to boot: the same wait, once the engine has been asked to boot.
    void waitUntilBooted();

    // Forwards an analytics event and settles.
    void forwardEvent(const QString& type, const QVariantMap& properties = {});

    // What the integration has received, in order.
    QList<Event> events() const;
    QList<Event> events(const QString& type) const;
    QStringList eventTypes() const;

    // The step that the window manager holds for a variant; none when it is not active, or a card in a declared anchor.
    std::optional<int> shownStep(qint64 variantId) const;

    KestrelonEngagementImpl& facade() const;
    EngagementWindowManager& windowManager() const;

    LoopbackServer server;
    // Null until boot(). A test may set or reset it.
    std::shared_ptr<KestrelonEngagement> engagement;

private:
    mutable std::mutex mutex_;
    QList<Event> events_;
};

} // namespace kestrelon::test
