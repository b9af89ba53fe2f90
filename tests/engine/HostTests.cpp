#include "EngineTest.h"

#include "engine/BundleFinder.h"
#include "engine/js/JSContext.h"
#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/ScopedTimeLimit.h"
#include "platform/MainQueue.h"
#include "platform/TaskQueue.h"

#include <QDir>
#include <QTemporaryDir>

#include <thread>

namespace kestrelon::test {
namespace {

using EngineHost = EngineTest;

qsizetype engineThreadCount() {
    return std::ranges::count_if(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot), [](auto& id) {
        QFile name("/proc/self/task/" + id + "/comm");
        return name.open(QIODevice::ReadOnly) && name.readAll().startsWith("ContextManager.");
    });
}

TEST_F(EngineHost, NamesThePlatformAndThenInitialisesTheBundle) {
    const QString apiKey = "se\"cr\\et\n👩‍👩‍👧abcd";
    const KestrelonInitOptions options{.serverUrl = "https://a.test/\"",
                                       .cdnUrl = "https://user:secret@cdn.test/a",
                                       .mediaUrl = "https://token@media.test",
                                       .locale = "de"};
    start({{apiKey, options}, DevelopmentPlatform::reactNative("1.0")});

    EXPECT_EQ(json(eval("JSON.stringify(initArguments)")),
              (QJsonArray{"react-native", apiKey, json(options.toString())}));
    KestrelonInitOptions logged = options;
    logged.cdnUrl = "https://cdn.test/a";
    logged.mediaUrl = "https://media.test";
    EXPECT_TRUE(
        wasLogged("Loading JS bundle. platform=react-native,apiKey=**********abcd,options=" + logged.toString()));
    EXPECT_FALSE(wasLogged("secret") || wasLogged("token"));

    start({{"abc"}});
    EXPECT_TRUE(wasLogged("platform=ios,apiKey=****,"));
}

TEST_F(EngineHost, StartsWithoutAUsableBundle) {
    const std::pair<QString, QString> cases[] = {{"/no/such/file.js", "Unable to find engagement.js"},
                                                 {QDir::tempPath(), "Error loading JS bundle: "}};
    for (const auto& [path, error] : cases) {
        expectError(error);
        BundleFinder::setEngineBundlePath(path);
        host = std::make_unique<ContextManager>();
        host->start({}, sdk);
        EXPECT_EQ(eval("typeof window + typeof nudgeServices"), "undefinedobject");
    }
    BundleFinder::setEngineBundlePath({});
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).size(), 2);
}

TEST_F(EngineHost, LogsWhatABrokenBundleThrowsAndGoesOn) {
    allowError("window is not defined");
    const Case cases[] = {{"let = = 1", "SyntaxError"},
                          {"throw new Error('at load')", "Error: at load\n    at "},
                          {"import 'nowhere'", "nowhere"},
                          {"const f = () => f() + 1; f()", "RangeError"},
                          {"globalThis.window = {engagement: {init() { throw 'at init'; }}}", "at init"}};
    for (const auto& [source, error] : cases) {
        expectError(error);
        start({}, source);
        EXPECT_EQ(eval("6 * 7"), "42");
    }
}

TEST_F(EngineHost, SurvivesEndlessRecursionThroughNativeCode) {
    expectError("Maximum call stack size exceeded");
    allowError("unable to convert key to string");
    host->performSync([this](JSContext& js) {
        js.globalObject().setProperty("again", JSFunction(js, "again", 0, [this](auto&) { return eval("again()"); }));
    });
    expectAll({{"again()", "<thrown>"},
               {"const key = { toString: () => sessionStorage.getItem(key) }; sessionStorage.getItem(key)", "null"},
               {"JSON.parse('['.repeat(1e6))", "<thrown>"}});
}

// The real time that a script may take is a build setting; a tenth of a second keeps this test short.
TEST_F(EngineHost, EndsAnyScriptThatRunsTooLongAndServesTheNextCall) {
    const ScopedTimeLimit limit(100ms);
    expectError("Ended a script of the engine that ran for longer than 100 ms");
    allowError("InternalError: interrupted");
    allowError("unable to convert key or value to string");
    start({}, bundleSource + "engagement.init = () => { for (;;) {} }; for (;;) {}");
    EXPECT_EQ(eval("typeof initArguments"), "undefined");

    expectAll(
        {{"for (;;) {}", "<thrown>"},
         {"try { for (;;) {} } catch { 'caught' } finally { 'cleaned up' }", "<thrown>"},
         {R"(/^([a-zA-Z]+\/?)*\d$/.test("Settings/Notifications/Advanced/Sounds"))", "<thrown>"},
         {"const spin = { toString() { for (;;) {} } }; sessionStorage.setItem('key', spin)", "undefined"},
         {"Promise.resolve().then(() => { for (;;) {} }); seen.push('job'); 'posted'", "posted"},
         {"setTimeout(() => { for (;;) {} }, 0); setTimeout(() => seen.push('timer'), 0); 'scheduled'", "scheduled"}});
    settle();
    EXPECT_EQ(eval("seen.join()"), "job,timer");
    const auto errors = loggedMessages(KestrelonLogLevel::error).filter("Ended a script");
    EXPECT_EQ(errors.size(), 7);

    // A host's call gets the limit once: when one of its scripts has been ended, the others end as soon as they loop.
    QStringList outcomes;
    host->performSync([&](JSContext& js) {
        for (const QString script : {"for (;;) {}", "for (let i = 0; i < 1e9; ++i) {}; 'finished'", "6 * 7"})
            outcomes << js.evaluateScript(script).toString().value_or("<thrown>");
    });
    EXPECT_EQ(outcomes, (QStringList{"<thrown>", "<thrown>", "42"}));
    EXPECT_EQ(eval("for (let i = 0; i < 1e5; ++i) {}; 'a fresh limit'"), "a fresh limit");
}

TEST_F(EngineHost, JobsThatQueueJobsForEverLeaveTheEngineToItsOtherWork) {
    const ScopedTimeLimit limit(100ms);
    start({}, bundleSource + "window.rounds = 0; (function spin() { ++rounds; Promise.resolve().then(spin); })()");
    EXPECT_EQ(eval("6 * 7"), "42");
    EXPECT_NE(eval("rounds"), "1");
    // It would spin on at the end of the test.
    host.reset();
}

// The heap's limit is a build setting; 32 MiB keeps this test short. The script that reaches it is ended, even though
// it catches the refusal, and so is work that queues ever more work, with one line each time the heap fills up. Filling
// the heap takes half a second of a busy machine, so the limit of time is three seconds here: only the heap ends these
// scripts, while the work left over after each ends in a few seconds.
TEST_F(EngineHost, EndsWhatReachesTheMemoryLimitAndGoesOn) {
    const ScopedMemoryLimit memory(32 << 20);
    const ScopedTimeLimit time(3s);
    expectError("Ended a script of the engine that reached the engine's memory limit of 32 MiB");
    allowError("InternalError: interrupted");
    allowError("out of memory");
    start({}, bundleSource);

    const QString filling = "let kept = []; try { for (;;) kept.push('x'.repeat(1000) + kept.length); } catch { "
                            "for (;;) kept.push({}); }";
    EXPECT_EQ(eval(filling), "<thrown>");
    EXPECT_EQ(eval("kept = null; 6 * 7"), "42");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).filter("memory limit").size(), 1);

    // Shared buffers count as well, though the standard library would allocate them itself.
    EXPECT_EQ(eval("let shared = []; for (let i = 0; i < 64; ++i) shared.push(new SharedArrayBuffer(1 << 20)); "
                   "shared.length"),
              "<thrown>");
    EXPECT_EQ(eval("shared = null; 6 * 7"), "42");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).filter("memory limit").size(), 2);
    // And one larger than the whole limit, whose refusal the script catches before it goes on for ever.
    EXPECT_EQ(eval("try { new SharedArrayBuffer(64 << 20); } catch {} for (;;) {}"), "<thrown>");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).filter("memory limit").size(), 3);

    eval("const grow = () => { Promise.resolve().then(grow); Promise.resolve().then(grow); }; grow()");
    ASSERT_TRUE(waitUntil([] { return loggedMessages(KestrelonLogLevel::error).filter("memory limit").size() == 4; }));
    EXPECT_EQ(eval("6 * 7"), "42");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).filter("memory limit").size(), 4);
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn).filter("Unhandled promise rejection"), testing::IsEmpty());
    // It would go on at the end of the test.
    host.reset();
}

// A worker runs on a thread and in a runtime of its own, which count against the same heap and time limits: what
// runs in it for longer, or asks for more, is ended, and the engine goes on.
TEST_F(EngineHost, EndsWhatAWorkerRunsBeyondEitherLimit) {
    const ScopedMemoryLimit memory(32 << 20);
    // Long enough that filling the heap takes far less, even on a busy machine.
    const ScopedTimeLimit limit(1s);
    allowError("InternalError: interrupted");
    start({}, bundleSource + "import * as os from 'os'; globalThis.os = os;");
    const QTemporaryDir directory;
    const auto startWorker = [&](const QString& name, const QByteArray& source) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
        file.close();
        EXPECT_EQ(eval("globalThis.worker = new os.Worker('" + file.fileName() + "'); 'started'"), "started");
    };
    const auto ended = [](const QString& why) {
        return loggedMessages(KestrelonLogLevel::error).filter("Ended a script of a worker of the engine that " + why);
    };

    expectError("Ended a script of a worker of the engine that ran for longer than 1000 ms");
    startWorker("looping.js", "for (;;) {}");
    EXPECT_TRUE(waitUntil([&] { return ended("ran for longer").size() == 1; }));

    expectError("Ended a script of a worker of the engine that reached the engine's memory limit of 32 MiB");
    allowError("out of memory");
    startWorker("filling.js",
                "(() => { const kept = []; for (let i = 0; i < 64 * 1024; ++i) kept.push('x'.repeat(1000) + i); })();");
    EXPECT_TRUE(waitUntil([&] { return ended("reached").size() == 1; }));
    EXPECT_EQ(eval("6 * 7"), "42");
}

TEST_F(EngineHost, RunsWaitingCallsInlineAndPostedOnesLaterInOrder) {
    host->performSync([this](JSContext&) {
        EXPECT_TRUE(host->isEngineThread());
        host->evaluateAsync("seen.push('posted first')");
        host->evaluateAsync("seen.push('posted second')");
        host->evaluate("seen.push('inline')");
    });
    EXPECT_FALSE(host->isEngineThread());
    EXPECT_EQ(eval("seen"), "inline,posted first,posted second");
}

// A burst of the host's clicks runs in its place among the other calls, and what it was made of is let go of where it
// was made, on the main thread.
TEST_F(EngineHost, GatheredBlocksKeepTheirPlaceAndAreLetGoOfOnTheMainThread) {
    // The last block outlives the test.
    struct Seen {
        std::mutex mutex;
        QStringList ran;
        std::vector<bool> isLetGoOfOnMain;

        void note(const QString& name) {
            const std::lock_guard lock(mutex);
            ran << name;
        }
    };
    const auto seen = std::make_shared<Seen>();
    const auto gather = [&](const QString& name) {
        const std::shared_ptr<int> witness(new int, [seen](const int* value) {
            const std::lock_guard lock(seen->mutex);
            seen->isLetGoOfOnMain.push_back(MainQueue::isCurrent());
            delete value;
        });
        host->performGathered([seen, witness, name](JSContext&) { seen->note(name); });
    };
    gather("first");
    gather("second");
    host->performAsync([seen](JSContext&) { seen->note("posted"); });
    gather("third");
    host->performSync([seen](JSContext&) { seen->note("waited"); });
    gather("fourth");
    EXPECT_TRUE(waitUntil([&] {
        const std::lock_guard lock(seen->mutex);
        return seen->ran.size() == 6;
    }));
    gather("fifth");
    const std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->ran, QStringList({"first", "second", "posted", "third", "waited", "fourth"}));
    EXPECT_EQ(seen->isLetGoOfOnMain, std::vector<bool>(4, true));
}

TEST_F(EngineHost, ServesManyThreadsAtOnce) {
    eval("var count = 0");
    {
        std::vector<std::jthread> threads;
        for (int index = 0; index < 4; ++index)
            threads.emplace_back([this] {
                for (int call = 0; call < 100; ++call) {
                    host->evaluateAsync("++count");
                    host->evaluate("++count");
                }
            });
    }
    EXPECT_EQ(eval("count"), "800");
}

TEST_F(EngineHost, TheDelegateMayUseTheHostDuringStartUp) {
    QString answer;
    sdk->onTestUserState = [&](bool) { answer = eval("6 * 7"); };
    start({}, bundleSource + "engagement.init = () => onTestUserStateLoaded(true);");
    EXPECT_EQ(answer, "42");
}

TEST_F(EngineHost, FinishesPostedWorkWhenStoppedAndDropsAllLaterWork) {
    bool didRun = false;
    host->performAsync([&](JSContext&) { didRun = true; });
    host->stopRunLoop();
    EXPECT_TRUE(didRun);

    ContextManager unstarted;
    for (ContextManager* idle : {host.get(), &unstarted}) {
        idle->performAsync([](JSContext&) { ADD_FAILURE(); });
        idle->performSync([](JSContext&) { ADD_FAILURE(); });
        EXPECT_FALSE(idle->evaluateToString("1"));
    }
}

TEST_F(EngineHost, CanBeDestroyedUnderARunningScript) {
    QStringList events;
    host->setIntegrations({[&](auto&, auto&) { host.reset(); }, [&](auto& type, auto&) { events.append(type); }});
    host->evaluateAsync(R"(setTimeout(() => console.error('too late'), 0);
                           IntegrationsBridge.track('{"event_type": "last"}');
                           localStorage.setItem('finished', 'yes'))");
    EXPECT_TRUE(waitUntil([] { return engineThreadCount() == 0; }));
    settle();
    EXPECT_EQ(events, QStringList{"last"});

    start();
    EXPECT_EQ(eval("localStorage.getItem('finished')"), "yes");
}

TEST_F(EngineHost, FreesEverythingWithWorkInFlight) {
    LoopbackServer server;
    server.staySilent("/silent");
    server.respond("/quick", {.body = "{}"});
    const auto token = std::make_shared<int>();
    JSValue survivor;
    for (int round = 0; round < 20; ++round) {
        start();
        host->evaluate(QString(R"(for (const path of ['/quick', '/silent']) native('fetch', {url: '%1' + path});
                                  native('isElementVisible', {selector: 'save'});
                                  setTimeout((cycle) => cycle, 5000, seen); seen.push(seen);
                                  (function spin() { setTimeout(spin, 0); })();)")
                           .arg(server.origin()));
        host->evalPromise("new Promise((resolve) => seen.push(resolve))", [token](auto&) { ADD_FAILURE(); });
        host->setIntegrations({[token](auto&, auto&) {}});
        host->performSync([&](JSContext& js) { survivor = js.globalObject(); });
        if (round == 0) {
            EXPECT_TRUE(waitUntil([&] { return !server.requests("/silent").isEmpty(); }));
        }
        host.reset();
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_FALSE(survivor.property("seen"));
    }
    EXPECT_TRUE(waitUntil([] { return engineThreadCount() == 0; }));
}

TEST_F(EngineHost, HasNothingToWakeForWhenIdle) {
    eval("clearTimeout(setTimeout(() => {}, 10)); Promise.resolve().then(() => {})");
    settle();
    EXPECT_FALSE(TaskQueue::earliestDeadline());
}

TEST_F(EngineHost, RunsTheShippedBundleFromBootToRender) {
    LoopbackServer server;
    const QJsonObject nudge =
        nudgeJson({stepJson(modalJson())}, {{"triggerConfig", json(R"({"type":"immediately"})")}});
    server.respond("/sdk/v1/nudges", {.body = QJsonDocument(QJsonObject{{"nudges", QJsonArray{nudge}}}).toJson()});
    host = std::make_unique<ContextManager>();
    host->start({{"api-key", {.serverUrl = server.origin()}}}, sdk);
    host->evaluate("window.engagement.boot({user: {user_id: 'ada'}, integrations: []})");

    EXPECT_TRUE(waitUntil([this] { return sdk->calls.contains("render welcome"); }));
    EXPECT_EQ(server.requests().value(0).headers["authorization"], "Api-Key api-key");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn), QStringList());
}

} // namespace
} // namespace kestrelon::test
