/*
 * Checks how the minimum SDK version sent by the settings server decides whether a factory returns
 * the working SDK or a stub that logs its calls. The tests set the answer of a loopback server,
 * call make(), and then look at the type of the result, the logged messages and the requests
 * received. The answer has to be set before make(), because the choice is already made when that
 * call returns. Only a well-formed version above the current one is expected to give the stub; a
 * malformed, late or absent answer lets the SDK run.
 */
#include "harness/SdkFixture.h"

#include "platform/BuildSettings.h"
#include "sdk/KestrelonEngagementNoOpStub.h"
#include "sdk/SDKSettings.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto settingsPath = "/sdk/v1/init_config";

class SettingsGate : public testing::Test {
protected:
    // The factory returns a common interface, so a dynamic_cast is what tells the stub from the
    // working SDK.
    bool givesStub(const QString& serverUrl, Seconds timeout = 10s, const QString& apiKey = "key") {
        const auto sdk =
            KestrelonEngagementFactory::make(apiKey, KestrelonInitOptions{.serverUrl = serverUrl}, timeout);
        return dynamic_cast<KestrelonEngagementNoOpStub*>(sdk.get()) != nullptr;
    }

    void demandVersion(const QByteArray& version) {
        server.respond(settingsPath, {.body = R"({"minimumSDKVersion": ")" + version + "\"}"});
    }

    LoopbackServer server;
};

TEST_F(SettingsGate, OnlyAWellFormedHigherVersionGivesTheStub) {
    const struct {
        QByteArrayList versions;
        bool isStub;
        QString logged;
    } cases[] = {
        {{"3.13.1", "3.14", "4", "+4", "3.13.0.1", "3..100"}, true, "is greater than current SDK version '3.13.0'"},
        {{"3.13.0", "3.13", "3.12.9", "3.9", "-4"}, false, "minimumSDKVersion met"},
        {{"", ".", "4.x", "4 ", "+-4", "v4", "4.0.0-beta", "99999999999999999999"}, false, "invalid minimumSDKVersion"},
    };
    for (const auto& [versions, isStub, logged] : cases) {
        for (const QByteArray& version : versions) {
            demandVersion(version);
            EXPECT_EQ(givesStub(server.origin()), isStub) << version.toStdString();
        }
        // The log keeps growing over the cases, but their texts differ, so each count stands for
        // one case alone: 6, 5 and 8 messages, one per version.
        EXPECT_EQ(loggedMessages().filter(logged).size(), versions.size());
    }
}

TEST_F(SettingsGate, AnyOtherAnswerLetsTheSdkRun) {
    const struct {
        LoopbackServer::Response response;
        bool isFailure;
    } cases[] = {
        {{.body = ""}, false},
        {{.body = R"({"minimumSDKVersion": null})"}, false},
        {{.body = R"({"minimumSDKVersion": 4})"}, true},
        {{.body = R"(["4"])"}, true},
        {{.body = "<html>\xff"}, true},
        {{.status = 404, .body = R"({"minimumSDKVersion": "4"})"}, true},
    };
    const auto failures = [] { return loggedMessages().filter("Failed to fetch SDK settings").size(); };
    for (const auto& [response, isFailure] : cases) {
        server.respond(settingsPath, response);
        // Messages of earlier cases stay in the log, so only a rise in the count shows that this
        // answer failed. An empty body and a null version count as no demand, not as failures.
        const auto before = failures();
        EXPECT_FALSE(givesStub(server.origin()));
        EXPECT_EQ(failures() > before, isFailure) << response.body.toStdString();
    }
    EXPECT_TRUE(wasLogged("Unexpected status code: 404"));
}

TEST_F(SettingsGate, NoAnswerLetsTheSdkRun) {
    EXPECT_FALSE(givesStub(LoopbackServer::deadOrigin()));
    EXPECT_FALSE(givesStub("http://bad host"));
    EXPECT_TRUE(wasLogged("Failed to build SDK settings URL."));

    demandVersion("4");
    // With no time to wait, the demand for version 4 goes unheard and no request reaches the
    // server. The same holds for the two keys below, which contain control characters.
    EXPECT_FALSE(givesStub(server.origin(), 0s));
    EXPECT_FALSE(givesStub(server.origin(), 10s, "key\r\nX-Injected: 1"));
    EXPECT_FALSE(givesStub(server.origin(), 10s, "key\t"));
    EXPECT_THAT(server.requests(), IsEmpty());

    server.staySilent(settingsPath);
    EXPECT_FALSE(givesStub(server.origin(), 50ms));
    // One timeout comes from the 0s call above, the other from the 50ms call.
    EXPECT_EQ(loggedMessages().filter("SDK settings request timed out").size(), 2);
}

TEST_F(SettingsGate, TheRequestNamesTheKeyAndThePlatform) {
    demandVersion("4");
    // An empty serverUrl falls back to this origin, so the loopback server has to take its place
    // before make().
    buildSettings().settingsOriginUS = server.origin();
    const auto sdk = __ReactNative__KESDK_Factory::make("key", {.serverUrl = ""}, 10s, "9.9");
    EXPECT_EQ(sdk->platform().version, "9.9");
    // The path of a custom server URL stays in front of the settings path, while its query and
    // fragment are dropped.
    __Flutter__KESDK_Factory::make("key", {.serverUrl = server.origin() + "/proxy?token=1#top"}, 10s, "1");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method + ' ' + requests[0].target, "GET /sdk/v1/init_config?platform=react-native");
    EXPECT_EQ(requests[0].headers["authorization"], "Api-Key key");
    EXPECT_EQ(requests[0].headers["accept"], "application/json");
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
    EXPECT_EQ(requests[1].target, "/proxy/sdk/v1/init_config?platform=flutter");

    buildSettings().settingsOriginEU = "https://eu.test";
    EXPECT_EQ(SDKSettings::settingsURL({.serverZone = KestrelonServerZone::EU}, DevelopmentPlatform::ios()),
              QUrl("https://eu.test/sdk/v1/init_config?platform=ios"));
}

TEST_F(SettingsGate, TheStubOnlyLogs) {
    demandVersion("4");
    const auto stub = KestrelonEngagementFactory::make("key", KestrelonInitOptions{.serverUrl = server.origin()}, 10s);
    stub->boot("user");
    stub->show("onboarding", 2);
    EXPECT_FALSE(stub->handleUrl(QUrl("ksn-demo://qv/preview/1")));
    EXPECT_THAT(stub->list(), IsEmpty());
    EXPECT_EQ(stub->config().apiKey, "key");
    // The config() call leaves no line here, and a missing device id is written as nil.
    EXPECT_THAT(loggedMessages().filter("NoOpStub").replaceInStrings("KestrelonEngagementNoOpStub[error!]", ""),
                ElementsAre(".boot(user_id=user, device_id=nil)", ".show(key=onboarding, stepIndex=2)",
                            ".handleUrl(url=ksn-demo://qv/preview/1)", ".list()"));

    const auto analytics = AnalyticsClient::make("key");
    analytics->add(stub->getPlugin());
    analytics->setUserId("user");
    EXPECT_EQ(engagement(*analytics), stub);
    // The single request is the one from make(): neither the calls on the stub nor its plugin send
    // another.
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace kestrelon::test
