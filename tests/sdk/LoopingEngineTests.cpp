#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/ScopedBundle.h"
#include "harness/ScopedTimeLimit.h"
#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QElapsedTimer>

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

} // namespace
} // namespace kestrelon::test
