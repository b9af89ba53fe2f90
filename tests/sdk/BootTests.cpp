/*
 * Checks what boot and the calls around it send to the engine, whose script functions record their
 * calls. Many tests compare takeCalls with literal text, so both the order and the number of calls
 * count. Others use define to have the engine call back into the host in the middle of a call, or
 * hold something up with a latch to see what the SDK does meanwhile.
 */
#include "RecordingSdk.h"
#include "platform/UserDefaults.h"

#include <latch>
#include <thread>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Boot = RecordingSdk;

// Given "user_id":"a", this yields engagement.boot({"user":{"user_id":"a"},"integrations":[{}]}).
// rest goes behind the integrations and has to bring its own comma. An integration shows as {}
// because JSON has no form for functions.
QString bootCall(const QString& user, const QString& rest = {}) {
    return R"(engagement.boot({"user":{)" + user + R"(},"integrations":[{}])" + rest + "})";
}

constexpr auto trackAnEvent = "lastArguments['engagement.boot'][0].integrations[0].track({event_type: 'Viewed'})";

TEST_F(Boot, SendsTheUserAsGivenAndTheIntervalThatApplies) {
    // The 120 applies to the boot with options that name no interval. The boots by id send their
    // own: 0 when it is left out, 30 when it is given.
    make({.autoRefreshInterval = 120});
    sdk->boot(" abc ");
    sdk->boot(hostile, hostile, 30);
    sdk->boot(KestrelonBootOptions(std::nullopt, "device", {}, {{"plan", "pro"}}));
    EXPECT_THAT(takeCalls(),
                ElementsAre(bootCall(R"("user_id":" abc ","user_properties":{})", R"(,"autoRefreshIntervalSeconds":0)"),
                            bootCall(R"("user_id":)" + hostileJson + R"(,"device_id":)" + hostileJson +
                                         R"(,"user_properties":{})",
                                     R"(,"autoRefreshIntervalSeconds":30)"),
                            bootCall(R"("device_id":"device","user_properties":{"plan":"pro"})",
                                     R"(,"autoRefreshIntervalSeconds":120)")));

    EXPECT_TRUE(loggedMessages().contains("KestrelonEngagement.sdk#boot(user_id= abc , device_id=nil"));

    make();
    // NaN has no form in JSON, so the properties go out empty, but the boot itself still goes
    // through.
    expectError("Error converting dictionary to JSON");
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {}, {{"age", qQNaN()}}));
    EXPECT_THAT(takeCalls(), ElementsAre(bootCall(R"("user_id":"a","user_properties":{})")));
}

TEST_F(Boot, RefusesBlankIdsAndKeepsItsOptionsUntilShutdown) {
    make();
    sdk->boot("first");
    takeCalls();
    // Ids made of white space alone count as missing. The refused boot sends nothing, and the
    // options of the first one stay in place, through disable as well.
    sdk->boot(" \n", "\t");
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn),
                ElementsAre("User ID or Device ID must be set for targeting to work"));

    sdk->disable();
    EXPECT_EQ(sdk->lastBootOptions().value().user.user_id, "first");
    sdk->shutdown();
    EXPECT_FALSE(sdk->lastBootOptions());
}

TEST_F(Boot, WhatTheEngineStoresAsItShutsDownIsWrittenAtOnce) {
    make();
    define("engagement.shutdown", "() => localStorage.setItem('at shutdown', 'stored')");
    sdk->shutdown();
    settle();
    // A second UserDefaults on the same path shows what was stored there, not what the shared one
    // holds in memory.
    EXPECT_EQ(UserDefaults(UserDefaults::shared().path()).string("at shutdown"), "stored");
}

TEST_F(Boot, NoCallOvertakesAnEarlierOneThatReturnedAtOnce) {
    make();
    // While the engine is held up in here, the queue cannot get past the first of its calls.
    std::latch isBusy(1);
    sdk->contextManager().performAsync([&](JSContext&) { isBusy.wait(); });
    sdk->disable();
    sdk->enable();
    sdk->screen("Home");
    sdk->show("tour");
    sdk->shutdown();
    isBusy.count_down();
    // The engine is free again, but the five earlier calls may still be in its queue; this one has
    // to come after them.
    sdk->closeAll();
    EXPECT_THAT(takeCalls(),
                ElementsAre("engagement.disable()", "engagement.enable()",
                            R"(locationActions.setLocation({"href":"Home","pathname":"","search":""}))",
                            R"(engagement.qv.show("tour", 0))", "engagement.shutdown()", "engagement.qv.closeAll()"));
}

// A boot as the same user, with the same properties and interval, changes nothing for the engine, however many threads
// make it at once: it only hands over the integrations that it brings.
TEST_F(Boot, BootsThatChangeNothingAreMerged) {
    make();
    sdk->boot("a");
    {
        std::vector<std::jthread> threads;
        // The threads are joined at the end of the block, so all 160 boots are over before the
        // next one; they add no call to that of the first boot.
        for (int index = 0; index < 8; ++index)
            threads.emplace_back([this] {
                for (int round = 0; round < 20; ++round)
                    sdk->boot("a");
            });
    }
    QStringList heard;
    const auto integration = [&heard](const QString& type, const QVariantMap&) { heard.append(type); };
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {}, {{"plan", "pro"}}));
    // Same user and properties as in the boot before, so no call goes out, yet the integration it
    // brings is the one that hears the event.
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {integration}, {{"plan", "pro"}}));
    run(trackAnEvent);
    // A new interval is a change and goes out. After a shutdown even an equal boot is sent again.
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {}, {{"plan", "pro"}}, 30));
    sdk->shutdown();
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {}, {{"plan", "pro"}}, 30));
    EXPECT_THAT(
        takeCalls(),
        ElementsAre(
            bootCall(R"("user_id":"a","user_properties":{})", R"(,"autoRefreshIntervalSeconds":0)"),
            bootCall(R"("user_id":"a","user_properties":{"plan":"pro"})"),
            bootCall(R"("user_id":"a","user_properties":{"plan":"pro"})", R"(,"autoRefreshIntervalSeconds":30)"),
            "engagement.shutdown()",
            bootCall(R"("user_id":"a","user_properties":{"plan":"pro"})", R"(,"autoRefreshIntervalSeconds":30)")));
    EXPECT_THAT(heard, ElementsAre("Viewed"));
}

TEST_F(Boot, AnIntegrationMayBootAgainAndTheNewIntegrationsTakeOver) {
    make();
    QStringList heard;
    const auto second = [&](const QString& type, const QVariantMap&) { heard.append("second " + type); };
    const auto first = [&](const QString& type, const QVariantMap&) {
        heard.append("first " + type);
        // Runs inside the engine's call to boot, so b is booted before that call returns. That
        // boot tracks Booted too, which goes to second; second does not boot, so the chain ends.
        sdk->shutdown();
        sdk->boot(KestrelonBootOptions("b", std::nullopt, {second}));
    };
    define("engagement.boot", "({integrations}) => integrations[0].track({event_type: 'Booted'})");
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {first}));

    EXPECT_THAT(takeCalls(), ElementsAre(bootCall(R"("user_id":"a","user_properties":{})"), "engagement.shutdown()",
                                         bootCall(R"("user_id":"b","user_properties":{})")));
    EXPECT_THAT(heard, ElementsAre("first Booted", "second Booted"));
}

TEST_F(Boot, AResetClearsTheUsersStateButNotThatOfTheNextBoot) {
    make();
    define("engagement.boot", "() => onTestUserStateLoaded(true)");
    sdk->boot("a");
    sdk->forwardEvent({{"osName", "linux"}});

    // The main queue does not run in between, so its share of the reset comes late.
    sdk->shutdown();
    // osName belongs to the time before the shutdown and library to the time after it. The late
    // share of the reset must drop the first but spare the second, along with the test user state
    // that this boot sets.
    sdk->boot("b");
    sdk->forwardEvent({{"library", "kit"}});
    settle();
    EXPECT_TRUE(sdk->isTestUser());
    EXPECT_THAT(sdk->userDeviceProperties().keys(), ElementsAre("library"));

    sdk->disable();
    settle();
    EXPECT_FALSE(sdk->isTestUser());
    EXPECT_THAT(sdk->userDeviceProperties(), IsEmpty());
    EXPECT_TRUE(sdk->hasForwardedEvent());
}

TEST_F(Boot, TheBundleMayCallBackWhileItIsInitialised) {
    // Has to be in place before the SDK is made. init reports a test user and takes it back at
    // once, after which the debug session is expected to be stopped, once.
    const ScopedBundle eager(R"js(
        globalThis.window = globalThis;
        globalThis.engagement = { init() { onTestUserStateLoaded(true); onTestUserStateLoaded(false); } };
        globalThis.nudgeActions = { stopDebugSession: () => calls.push("stopped"), startDebugSessionBrowse() {} };
        globalThis.calls = [];
    )js");
    sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    EXPECT_THAT(takeCalls(), ElementsAre("stopped"));
}

TEST_F(Boot, AnIntegrationMayReleaseTheSdk) {
    make();
    const std::weak_ptr object = sdk->weak_from_this();
    sdk->boot(KestrelonBootOptions("a", std::nullopt, {[&](const QString&, const QVariantMap&) {
                                       sdk->shutdown();
                                       sdk.reset();
                                   }}));
    // The locked pointer keeps the SDK alive until the end of this statement, although the
    // integration drops the fixture's pointer in the middle of it.
    object.lock()->contextManager().evaluate(trackAnEvent);
    EXPECT_TRUE(waitUntil([&] { return object.expired(); }));
}

TEST_F(Boot, WarnsOnceOfACrashThatAnInjectedClientKnowsOfAndDoesNotWaitForIt) {
    struct Crashed : CoreDiagnostics {
        bool didLastRunCrash() override {
            // Blocks until the test counts the latch down, like a client that is slow to answer.
            isSlow.wait();
            return true;
        }
        void setTag(const QString&, const QString&) override {}

        std::latch isSlow{1};
    };
    const auto diagnostics = std::make_shared<Crashed>();
    sdk = KestrelonEngagementImpl::make({"key", diagnostics}, {}, DevelopmentPlatform::ios());
    run("globalThis.onNativeMessage = ({data}) => (globalThis.reply = data)");
    run("callNativeFunction('isElementVisible', '1', '{}')");
    // The reply arrives while the crash question is still blocked, so neither making the SDK nor
    // the engine's native calls wait for it.
    EXPECT_TRUE(waitUntil([&] { return run("globalThis.reply") == "false"; }));

    diagnostics->isSlow.count_down();
    settle();
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn), ElementsAre("Detected a previous crash."));
    EXPECT_EQ(sdk->installationType(), InstallationType::standalone);
}

} // namespace
} // namespace kestrelon::test
