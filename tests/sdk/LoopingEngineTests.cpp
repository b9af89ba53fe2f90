#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/ScopedBundle.h"
#include "harness/ScopedTimeLimit.h"
#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"

#include <QElapsedTimer>
#include <QProcess>

#include <future>
#include <iostream>

namespace kestrelon::test {
namespace {

using testing::IsEmpty;

constexpr auto limit = 200ms;
// What a machine whose every core is busy may add to a bound, which is still far less than a fault would.
constexpr auto busyMachineMargin = 2s;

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
    // The start, its promise job and its timer; each call but release; the last show, at its limit or as the engine
    // stops, whichever comes first.
    EXPECT_EQ(
        loggedMessages(KestrelonLogLevel::error).filter("Ended a script").size() +
            loggedMessages(KestrelonLogLevel::warn).filter("Ended a script of the engine, which is stopping").size(),
        3 + 15 + 1);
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

    // From a thread of their own, so that a call that never came back would not keep the test from its end. Each
    // comes back within the limit and 50 ms, and a busy machine may add to that, but not a wait for the held engine.
    std::vector<qint64> took;
    auto calls = std::async(std::launch::async, [&] {
        QElapsedTimer clock;
        const auto timed = [&](auto&& call) {
            clock.start();
            call();
            took.push_back(clock.elapsed());
        };
        QList<GuideOrSurvey> listed;
        timed([&] { sdk->boot("ada"); });
        timed([&] { listed = sdk->list(); });
        timed([&] { sdk->updateLanguage("de"); });
        timed([&] { sdk->addCallback("save", [] {}); });
        return listed;
    });
    auto release = qScopeGuard([&] { letGo.set_value(); });
    ASSERT_EQ(calls.wait_for(60s), std::future_status::ready);
    EXPECT_THAT(calls.get(), IsEmpty());
    for (const qint64 milliseconds : took)
        EXPECT_LT(milliseconds, (limit + 50ms + busyMachineMargin).count());
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("returns without its answer").size(), 1);
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("carries it out later").size(), 2);

    release.dismiss();
    letGo.set_value();
    settle();
    EXPECT_EQ(sdk->contextManager().evaluateToString("noted.join()"),
              "boot:ada,updateLanguage:de,addCallback:save,function");
}

// Answers each call at once, unless it misbehaves as one of the kinds below.
const QString busyBundle = R"js(
    const quiet = new Proxy(function () {}, { get: (_, key) => (key === "then" ? undefined : quiet), apply: () => {} });
    const withQuiet = (table) => new Proxy(table, { get: (target, key) => (key in target ? target[key] : quiet) });
    Object.assign(globalThis, {
        window: globalThis, nudgeActions: quiet, locationActions: quiet, shareLinkActions: quiet,
        engagement: withQuiet({ qv: withQuiet({ list: () => [] }) }),
    });
    globalThis.spin = (ms) => { const end = Date.now() + ms; while (Date.now() < end) {} };
)js";

// Each keeps the engine busy with work of its own, for about the limit each time, or loops in every call of the host.
const std::pair<const char*, const char*> busyKinds[] = {
    {"timers", "const rearm = () => { spin(190); setTimeout(rearm, 0); }; setTimeout(rearm, 0);"},
    {"a regular expression in an async loop", R"js((async () => {
         for (;;) {
             await null;
             const end = Date.now() + 190;
             while (Date.now() < end) /^(a+)+$/.test("aaaaaaaaaaaaaaaaaab");
         }
     })();)js"},
    {"promise jobs", "for (let i = 0; i < 1000; i++) Promise.resolve().then(() => spin(190));"},
    {"calls that loop", "engagement.forwardEvent = engagement.updateLanguage = () => { for (;;) {} };"},
};

constexpr int queuedEvents = 200;

// An engine of the kind, with a call that came back late and the host's events queued behind it: one turn of the
// engine each, and the engine takes about one turn for each limit.
std::shared_ptr<KestrelonEngagementImpl> busySdk(const QString& kind) {
    const ScopedBundle bundle(busyBundle);
    auto sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    for (const auto& [name, script] : busyKinds)
        if (kind == name)
            sdk->contextManager().evaluateAsync(script);
    sdk->updateLanguage("de");
    for (int round = 0; round < queuedEvents; ++round)
        sdk->forwardEvent({{"round", round}});
    return sdk;
}

// A busy machine may add to these, but a fault adds a turn of the engine for each call queued.
constexpr auto releaseMargin = 3s;
constexpr auto quitMargin = 5s;

// Whatever the engine and its queue hold, the host is held up for about the limit: then the engine is stopped, and
// what it has not taken is dropped, with one warning at most.
TEST(BusyEngine, ShutdownAndReleaseTakeAboutTheLimitWhateverIsQueued) {
    const ScopedTimeLimit timeLimit(limit);
    allowError("Ended a script of the engine that ran for longer than 200 ms");
    allowError("InternalError: interrupted");
    for (const auto& [kind, script] : busyKinds) {
        SCOPED_TRACE(kind);
        const qsizetype warnedBefore = loggedMessages(KestrelonLogLevel::warn).filter("never reached it").size();
        auto sdk = busySdk(kind);
        QElapsedTimer clock;
        clock.start();
        sdk->shutdown();
        EXPECT_LT(clock.elapsed(), (limit + releaseMargin).count()) << "shutdown()";

        const std::weak_ptr<KestrelonEngagementImpl> facade = sdk->weak_from_this();
        clock.restart();
        sdk.reset();
        ASSERT_TRUE(waitUntil([&] { return facade.expired(); }));
        EXPECT_LT(clock.elapsed(), (limit + releaseMargin).count()) << "release";
        std::cout << kind << ": released in " << clock.elapsed() << " ms with a limit of " << limit.count() << " ms\n";
        // An engine whose own work waits behind the host's, as timers do, has taken all in time.
        EXPECT_LE(loggedMessages(KestrelonLogLevel::warn).filter("never reached it").size(), warnedBefore + 1);
    }
}

// The process that quits with an SDK that it has let go of behind a busy engine, in a process of its own: the time
// from its release to the end of the process, and the one warning.
TEST(BusyEngine, QuittingTakesAboutTheLimitWhateverIsQueued) {
    for (const auto& [kind, script] : busyKinds) {
        SCOPED_TRACE(kind);
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KESTRELON_TEST_BUSY_KIND", kind);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_also_run_disabled_tests", "--gtest_filter=BusyEngine.DISABLED_ReleasesAndQuits"});
        ASSERT_TRUE(process.waitForFinished(120'000));
        const auto ended = std::chrono::steady_clock::now();
        const QString output = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        const QString mark = "Released at ";
        const qsizetype at = output.indexOf(mark);
        ASSERT_GE(at, 0) << output.toStdString();
        const std::chrono::steady_clock::time_point released(
            std::chrono::nanoseconds(output.mid(at + mark.size()).section('\n', 0, 0).toLongLong()));
        EXPECT_LT(ended - released, limit + quitMargin);
        std::cout << kind << ": quit in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(ended - released).count()
                  << " ms with a limit of " << limit.count() << " ms\n";
        EXPECT_LE(output.count("never reached it"), 1) << output.toStdString();
    }
}

TEST(BusyEngine, DISABLED_ReleasesAndQuits) {
    buildSettings().engineTimeLimit = limit;
    allowError("Ended a script of the engine that ran for longer than 200 ms");
    allowError("InternalError: interrupted");
    auto sdk = busySdk(qEnvironmentVariable("KESTRELON_TEST_BUSY_KIND"));
    sdk.reset();
    std::cout << "Released at " << std::chrono::steady_clock::now().time_since_epoch().count() << std::endl;
    std::exit(0);
}

} // namespace
} // namespace kestrelon::test
