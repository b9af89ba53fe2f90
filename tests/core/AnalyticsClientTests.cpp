/*
 * Checks the client through plugins that write down each callback as a line of text, so one list
 * comparison covers what was delivered, how often and in which order. The event tests at the end
 * need no client: they decode JSON into an event and compare what it encodes to.
 */
#include "harness/Harness.h"

#include <kestrelon/AnalyticsClient.h>
#include <kestrelon/BaseEvent.h>

#include <thread>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

struct Listener : UniversalPlugin {
    explicit Listener(QString pluginName = "listener") : pluginName(std::move(pluginName)) {}

    QString name() const override { return pluginName; }
    void setup(const std::shared_ptr<AnalyticsClient>&, const KestrelonContext& context) override {
        heard.append("setup " + context.apiKey);
    }
    void execute(AnalyticsEvent& event) override {
        // The hook runs before the line is written, so it can change the event or call back into
        // the client while this plugin is still busy.
        onEvent(event);
        heard.append("event " + event.eventType);
    }
    void onIdentityChanged(const AnalyticsIdentity& identity) override {
        heard.append("user " + identity.userId.value_or("none"));
    }
    void onSessionIdChanged(qint64 sessionId) override { heard.append("session " + QString::number(sessionId)); }
    void onOptOutChanged(bool optOut) override { heard.append(optOut ? "out" : "in"); }
    void onReset() override { heard.append("reset"); }
    void teardown() override { heard.append("teardown"); }

    const QString pluginName;
    QStringList heard;
    std::function<void(AnalyticsEvent&)> onEvent = [](AnalyticsEvent&) {};
};

TEST(AnalyticsClient, TellsItsPluginsOfEachChangeOnce) {
    auto client = AnalyticsClient::make("key");
    const auto first = std::make_shared<Listener>();
    // Set before the plugin is added, which must still hear "session 1" right after its setup. No
    // user is set yet, so no user line comes with it.
    client->setSessionId(1);
    client->add(first);
    // The second round sets the same values again and must add nothing to the list.
    for (int repeat = 0; repeat < 2; ++repeat) {
        client->setUserId("a");
        client->setSessionId(2);
        client->setOptOut(true);
    }
    // Tracked while opted out, so it must not turn up later, not even after opting in again.
    client->track("Dropped");
    client->setOptOut(false);
    client->track("Kept");
    client->reset();

    // Both plugins have the default name, and the lookup must then find the later one. It hears
    // "session 2" but no user, so the client's reset clears the user and keeps the session.
    const auto second = std::make_shared<Listener>();
    client->add(second);
    EXPECT_EQ(client->plugin("listener"), second);
    // The dot drops the shared pointer, unlike `client->reset()` above, which resets the client's
    // state.
    client.reset();
    EXPECT_THAT(first->heard, ElementsAre("setup key", "session 1", "user a", "session 2", "out", "in", "event Kept",
                                          "reset", "user none", "teardown"));
    EXPECT_THAT(second->heard, ElementsAre("setup key", "session 2", "teardown"));
}

TEST(AnalyticsClient, StampsEventsAndPassesThemDownTheLine) {
    const auto client = AnalyticsClient::make("key");
    const auto enricher = std::make_shared<Listener>("enricher");
    const auto sink = std::make_shared<Listener>("sink");
    QJsonObject snapshot;
    enricher->onEvent = [](AnalyticsEvent& event) { event.eventProperties = {{"plan", "pro"}}; };
    sink->onEvent = [&](AnalyticsEvent& event) { snapshot = event.encodableSnapshot(); };
    // The enricher goes in first, so the sink's snapshot already holds the plan it adds.
    client->add(enricher);
    client->add(sink);
    client->setIdentity({"user", "device"});
    client->setSessionId(7);

    // The event's own user and time win over the client's. The device and the session, which it
    // lacks, are filled in.
    client->track({.eventType = "Checkout", .userId = "own", .timestamp = 5});
    EXPECT_EQ(snapshot, json(R"({"event_type": "Checkout", "event_properties": {"plan": "pro"}, "user_id": "own",
                                 "device_id": "device", "time": 5, "session_id": 7})")
                            .toObject());
}

TEST(AnalyticsClient, CallsMadeWhileAPluginIsBusyAreDeliveredAfterwards) {
    const auto client = AnalyticsClient::make("key");
    const auto plugin = std::make_shared<Listener>();
    client->add(plugin);
    plugin->heard.clear();
    plugin->onEvent = [&](AnalyticsEvent& event) {
        // Without this the nested events would track further ones without end.
        if (event.eventType != u"Outer")
            return;
        client->track("Nested");
        // The join keeps the plugin busy until the other thread's call returns. If `track` waited
        // there for the plugin, the test would hang.
        std::thread([&] { client->track("Awaited"); }).join();
    };
    client->track("Outer");
    EXPECT_THAT(plugin->heard, ElementsAre("event Outer", "event Nested", "event Awaited"));
}

TEST(BaseEvent, SurvivesDecodingAndEncodingWithItsLists) {
    for (const char* properties : {R"({"text": "a", "whole": 1, "fraction": 1.5, "flag": true, "none": null,
                                       "nested": {"list": [1, [2], {"three": 3}]}})",
                                   "[1, 2]", "null"}) {
        // The timestamp is 2^53 + 1, the first whole number a double cannot hold. A detour through
        // a double would return it one lower.
        QJsonObject source = json(R"({"eventType": "A", "userId": "u", "deviceId": "d", "timestamp": 9007199254740993,
                                      "sessionId": 2})")
                                 .toObject();
        source.insert("eventProperties", json(properties));
        const BaseEvent event = BaseEvent::decode(source).value();
        // Only an object counts as properties, yet a list or a null must still come out of
        // `encode` unchanged.
        EXPECT_EQ(event.eventProperties.has_value(), json(properties).isObject());
        EXPECT_EQ(event.encode(), source);
    }
}

TEST(BaseEvent, NeedsOnlyItsTypeAndWritesWhatJsonCannotCarryAsNull) {
    EXPECT_FALSE(BaseEvent::decode({{"userId", "u"}}));
    EXPECT_FALSE(BaseEvent::decode({{"eventType", 1}}));

    // A user or session of the wrong type is dropped without failing the decoding, unlike a
    // missing or mistyped event type.
    BaseEvent event = BaseEvent::decode({{"eventType", "A"}, {"userId", 7}, {"sessionId", "1"}}).value();
    // The date and the NaN turn into nulls in their own places, so the list keeps its three
    // entries.
    event.eventProperties = {{"odd", QVariantList{QDate(2024, 5, 1), qQNaN(), 1}}};
    EXPECT_EQ(event.encode(), json(R"({"eventType": "A", "eventProperties": {"odd": [null, null, 1]}})").toObject());
}

} // namespace
} // namespace kestrelon::test
