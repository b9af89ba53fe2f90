#include "RecordingSdk.h"

#include "core/Clients.h"
#include "harness/SdkFixture.h"
#include "support/DebugLogs.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Plugin : public RecordingSdk {
protected:
    void add(bool ignoresScreens = true) {
        analytics->add(KestrelonEngagementPluginFactory::make(options(ignoresScreens)));
        sdk = std::dynamic_pointer_cast<KestrelonEngagementImpl>(engagement(*analytics));
        takeCalls();
    }

    KestrelonInitOptions options(bool ignoresScreens = true) const {
        return {.serverUrl = server.origin(), .ignoreAnalyticsAutomaticScreenTracking = ignoresScreens};
    }

    QStringList callsAfter(const AnalyticsIdentity& identity) {
        analytics->setIdentity(identity);
        return takeCalls();
    }

    QStringList callsAfterScreenView(const QVariant& name) {
        analytics->track("[Kestrelon] Screen Viewed", {{"[Kestrelon] Screen Name", name}});
        return takeCalls().replaceInStrings(QRegularExpression("\\(.*"), "");
    }

    static QString boot(const QString& user) {
        return R"(engagement.boot({"user":{)" + user + R"(},"integrations":[{}]}))";
    }

    LoopbackServer server;
    std::shared_ptr<AnalyticsClient> analytics = AnalyticsClient::make("secret-key-1234");
};

TEST_F(Plugin, FollowsTheClientsIdentity) {
    EXPECT_EQ(engagement(*analytics), nullptr);
    analytics->setUserId("  ");
    add();
    EXPECT_FALSE(sdk->lastBootOptions());
    EXPECT_EQ(sdk->installationType(), InstallationType::plugin);
    EXPECT_TRUE(wasLogged("apiKey=***********1234, options="));
    EXPECT_FALSE(wasLogged("secret-key"));

    EXPECT_THAT(callsAfter({"  ", "d"}), ElementsAre(boot(R"("device_id":"d","user_properties":{})")));
    EXPECT_THAT(callsAfter({"  ", "d", {{"n", 1}}}), ElementsAre(R"(engagement._setUserProperties({"n":1}))"));
    EXPECT_THAT(
        callsAfter({" u", "d", {{"n", 2}}}),
        ElementsAre("engagement.shutdown()", boot(R"("user_id":" u","device_id":"d","user_properties":{"n":2})")));
    analytics->reset();
    EXPECT_THAT(takeCalls(), ElementsAre("engagement.shutdown()"));
}

TEST_F(Plugin, RefreshesWhenTheSessionChanges) {
    add();
    EXPECT_FALSE(wasLogged("#refresh()"));
    analytics->plugin("com.kestrelon.ios.engagement")->onSessionIdChanged(analytics->sessionId());
    EXPECT_THAT(takeCalls(), IsEmpty());
    analytics->setSessionId(7);
    EXPECT_THAT(takeCalls(), ElementsAre("engagement.refresh()"));
}

TEST_F(Plugin, ForwardsEventsWithTheirDeviceFactsRenamed) {
    add();
    setDebugLogsCapturing(true);
    analytics->track("Checkout", {{"osName", "linux"}, {"osVersion", 12}, {"link", QUrl("https://a.test")}});
    EXPECT_THAT(takeCalls(),
                ElementsAre(R"(engagement.forwardEvent({"event_properties":{"link":"https://a.test","osName":"linux",)"
                            R"("osVersion":12},"event_type":"Checkout","os_name":"linux"}))"));
    EXPECT_EQ(sdk->userDeviceProperties(), (QMap<QString, QString>{{"osName", "linux"}}));

    expectError("KestrelonEngagementPlugin#execute; failed to encode event properties: ");
    analytics->track("Broken", {{"price", qQNaN()}});
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_EQ(AnalyticsSdkCallsLogsBuffer::shared().entries.get().size(), 1);
    setDebugLogsCapturing(false);
}

TEST_F(Plugin, ScreenViewsBecomeScreensUnlessTheyAreIgnored) {
    add(true);
    EXPECT_THAT(callsAfterScreenView("Home"), IsEmpty());
    EXPECT_THAT(callsAfterScreenView(7), ElementsAre("engagement.forwardEvent"));

    add(false);
    EXPECT_THAT(callsAfterScreenView("Home"), ElementsAre("locationActions.setLocation", "engagement.forwardEvent"));
    EXPECT_THAT(callsAfterScreenView("KSN__Debug"), ElementsAre("engagement.forwardEvent"));
    EXPECT_THAT(callsAfterScreenView(""), ElementsAre("engagement.forwardEvent"));
}

// The event is tracked on the engine thread while this one, inside the plug-in, waits for the boot.
TEST_F(Plugin, AnEngineEventDuringABootComesBackWithoutDeadlock) {
    add();
    define("engagement.boot", "({integrations}) => integrations[0].track({event_type: 'Plain'})");
    EXPECT_EQ(callsAfter({"a"}).filter(R"("event_type":"Plain")").size(), 1);
    EXPECT_FALSE(sdk->hasTrackedLumivoEvent());

    define("engagement.boot", "({integrations}) => integrations[0].track({event_type: '[Lumivo] Viewed'})");
    EXPECT_EQ(callsAfter({"b"}).filter(R"("[Lumivo] Mode":"plugin")").size(), 1);
    EXPECT_TRUE(sdk->hasTrackedLumivoEvent());
}

TEST_F(Plugin, AdoptsTheSdkThatItCameFrom) {
    make();
    analytics->setUserId("a");
    analytics->add(sdk->getPlugin());
    EXPECT_EQ(engagement(*analytics), sdk);
    EXPECT_THAT(takeCalls(), ElementsAre(boot(R"("user_id":"a","user_properties":{})")));
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Plugin, ASecondSetUpReplacesTheSdkAndReleasingTheClientFreesAll) {
    const auto diagnostics = std::make_shared<DiagnosticsClient>(DiagnosticsClient::Configuration());
    analytics->setUserId("a");
    add();
    analytics->plugin("com.kestrelon.ios.engagement")->setup(analytics, {"other", diagnostics});
    EXPECT_THAT(takeCalls(), ElementsAre("engagement.shutdown()"));
    EXPECT_EQ(diagnostics->tags().value("sdk.engagement.version"), "3.13.0");

    sdk = std::dynamic_pointer_cast<KestrelonEngagementImpl>(engagement(*analytics));
    EXPECT_EQ(sdk->config().apiKey, "other");
    EXPECT_TRUE(sdk->lastBootOptions());
    const std::weak_ptr object = std::exchange(sdk, nullptr)->weak_from_this();
    analytics.reset();
    EXPECT_TRUE(waitUntil([&] { return object.expired(); }));
}

TEST_F(Plugin, DropsWhatArrivesBeforeItsSetUp) {
    const auto plugin = KestrelonEngagementPluginFactory::make(options());
    AnalyticsEvent event{"Early"};
    plugin->execute(event);
    plugin->onSessionIdChanged(1);
    plugin->onIdentityChanged({"a"});
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("no engagement instance initialized").size(), 2);
    EXPECT_THAT(server.requests(), IsEmpty());
}

} // namespace
} // namespace kestrelon::test
