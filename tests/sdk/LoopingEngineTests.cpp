#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/ScopedBundle.h"
#include "harness/ScopedTimeLimit.h"
#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"

#include <QElapsedTimer>

#include <future>
#include <iostream>

namespace kestrelon::test {
namespace {

using testing::IsEmpty;

constexpr auto limit = 200ms;

// Every function of the engine, and the bundle itself, loops for ever.
const QString loopingBundle = R"js(
    const spin = () => { for (;;) {} };
    const looping = new Proxy(spin, { get: () => looping, apply: spin });
    Object.assign(globalThis, { window: globalThis, engagement: looping, nudgeActions: looping,
                                locationActions: looping, shareLinkActions: looping });
    Promise.resolve().then(spin);
    setTimeout(spin, 0);
    spin();
)js";

class LoopingEngine : public testing::Test {
protected:
    LoopingEngine() {
        expectError("Ended a script of the engine that ran for longer than 200 ms");
        allowError("InternalError: interrupted");
    }

    ~LoopingEngine() override {
        std::cout << "Measured with a limit of " << limit.count() << " ms: " << measured.join(", ").toStdString()
                  << '\n';
    }

    // Runs the call once the engine is idle, so that it waits for nothing but its own work.
    template <class Call>
    auto timed(const QString& name, Call&& call) {
        settle();
        QElapsedTimer clock;
        clock.start();
        const auto finished = qScopeGuard([&] { measured << QString("%1 %2 ms").arg(name).arg(clock.elapsed()); });
        return call();
    }

    const ScopedTimeLimit timeLimit{limit};
    QStringList measured;
};

TEST_F(LoopingEngine, EveryCallReturnsWithItsEmptyAnswer) {
    const ScopedBundle bundle(loopingBundle);
    auto sdk = timed("make", [] { return KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios()); });
    const std::weak_ptr<KestrelonEngagementImpl> facade = sdk->weak_from_this();

    EXPECT_THAT(timed("list", [&] { return sdk->list(); }), IsEmpty());
    EXPECT_THAT(timed("getAllLumivo", [&] { return sdk->getAllLumivo(); }), IsEmpty());
    EXPECT_TRUE(timed("handleUrl of a preview", [&] { return sdk->handleUrl(QUrl("ksn-app://qv/preview/7")); }));
    timed("boot", [&] { sdk->boot("ada"); });
    timed("closeAll", [&] { sdk->closeAll(); });
    timed("reset", [&] { sdk->reset("tour", 1); });
    timed("setThemeMode", [&] { sdk->setThemeMode(ThemeMode::dark); });
    timed("setAutoRefreshInterval", [&] { sdk->setAutoRefreshInterval(60); });
    timed("updateLanguage", [&] { sdk->updateLanguage("de"); });
    timed("addCallback", [&] { sdk->addCallback("save", [] {}); });
    for (const auto& [name, call] :
         std::initializer_list<std::pair<QString, Task>>{{"show", [&] { sdk->show("tour"); }},
                                                         {"screen", [&] { sdk->screen("Home"); }},
                                                         {"forwardEvent",
                                                          [&] {
                                                              sdk->forwardEvent({{"event_type", "Checkout"}});
                                                          }},
                                                         {"refresh", [&] { sdk->refresh(); }},
                                                         {"shutdown", [&] { sdk->shutdown(); }}})
        timed(name, call);

    // With a call still looping.
    settle();
    sdk->show("tour");
    QElapsedTimer clock;
    clock.start();
    sdk.reset();
    measured << QString("release %1 ms").arg(clock.elapsed());
    EXPECT_TRUE(waitUntil([&] { return facade.expired(); }));
    // The start, its promise job and its timer; each call but release; the last show.
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).filter("Ended a script").size(), 3 + 15 + 1);
}

// The rule is evaluated when the nudges are loaded, and its expression backtracks for far longer than anyone waits.
TEST_F(LoopingEngine, ABacktrackingScreenRuleCostsTheLoadButNotTheHost) {
    const QJsonObject rule{{"isExclude", false}, {"matchType", "regex"}, {"url", R"(^([a-zA-Z]+/?)*\d$)"}};
    SdkFixture sdk(
        {nudgeJson({stepJson(modalJson())},
                   {{"pageTargeting", QJsonObject{{"conditions", QJsonArray{}}, {"configs", QJsonArray{rule}}}}})});
    sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options(), 10s);
    sdk.engagement->screen("Settings/Notifications/Advanced/Sounds");
    sdk.engagement->boot("ada");
    ASSERT_TRUE(waitUntil([] { return wasLogged("Ended a script of the engine"); }));

    EXPECT_THAT(timed("list", [&] { return sdk.engagement->list(); }), IsEmpty());
    sdk.engagement->screen("Home");
    timed("closeAll", [&] { sdk.engagement->closeAll(); });
}

// Answers each call at once, and notes the calls that change something.
const QString notingBundle = R"js(
    const quiet = new Proxy(function () {}, { get: (_, key) => (key === "then" ? undefined : quiet), apply: () => {} });
    const withQuiet = (table) => new Proxy(table, { get: (target, key) => (key in target ? target[key] : quiet) });
    const noted = [];
    const note = (name) => (...args) => void noted.push(name + ":" + args.map((arg) => (typeof arg === "function" ? "function" : (arg.user?.user_id ?? arg))));
    Object.assign(globalThis, {
        window: globalThis, noted, nudgeActions: quiet, locationActions: quiet, shareLinkActions: quiet,
        engagement: withQuiet({ qv: withQuiet({ list: () => [] }), boot: note("boot"),
                                updateLanguage: note("updateLanguage"), addCallback: note("addCallback") }),
    });
)js";

// Work that the engine has queued for itself, however long, stands here as a block that holds the engine's thread
// until the test lets go. Every call comes back meanwhile: the one that asks for an answer with its empty answer, and
// the others with their work still on its way, which reaches the engine in the order of the calls.
TEST(BusyEngine, EveryCallComesBackAndWhatItAskedForStillFollows) {
    const ScopedTimeLimit timeLimit(limit);
    const ScopedBundle bundle(notingBundle);
    const auto sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    std::promise<void> letGo;
    sdk->contextManager().performAsync([held = letGo.get_future().share()](JSContext&) { held.wait(); });

    // From a thread of their own, so that a call that never came back would not keep the test from its end.
    auto calls = std::async(std::launch::async, [&] {
        sdk->boot("ada");
        const auto listed = sdk->list();
        sdk->updateLanguage("de");
        sdk->addCallback("save", [] {});
        return listed;
    });
    auto release = qScopeGuard([&] { letGo.set_value(); });
    ASSERT_EQ(calls.wait_for(60s), std::future_status::ready);
    EXPECT_THAT(calls.get(), IsEmpty());
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("returns without its answer").size(), 1);
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("carries it out later").size(), 2);

    release.dismiss();
    letGo.set_value();
    settle();
    EXPECT_EQ(sdk->contextManager().evaluateToString("noted.join()"),
              "boot:ada,updateLanguage:de,addCallback:save,function");
}

} // namespace
} // namespace kestrelon::test
