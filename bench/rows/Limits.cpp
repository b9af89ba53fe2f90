// Engines that misbehave, and hosts that call too often: how long each call of the host then takes, how long the main
// thread is held up, how much memory the process takes and how often the server is asked. The promises: every call back
// within the time limit plus 100 ms, the heap under its limit, a render flood that holds up the main thread no more
// than 100 ms, and a boot flood that asks the server once and leaves no memory behind.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Meters.h"
#include "Rows.h"
#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/ScopedBundle.h"
#include "harness/ScopedTimeLimit.h"
#include "platform/BuildSettings.h"
#include "platform/TaskQueue.h"
#include "sdk/KestrelonEngagementImpl.h"
#include "ui/HostingView.h"

#include <kestrelon/KestrelonEngagementFactory.h>

#include <QElapsedTimer>
#include <QJsonDocument>

#include <malloc.h>
#include <thread>

namespace kestrelon::bench {
namespace {

// Answers every call at once and does nothing: the host's calls meet only what the engine has queued for itself.
const QString quietEngine = R"js(
    const quiet = new Proxy(function () {}, { get: (_, key) => (key === "then" ? undefined : quiet), apply: () => {} });
    const withQuiet = (table) => new Proxy(table, { get: (target, key) => (key in target ? target[key] : quiet) });
    Object.assign(globalThis, {
        window: globalThis,
        engagement: withQuiet({ qv: withQuiet({ list: () => [], getAllLumivo: () => [] }), addCallback: () => {} }),
        nudgeActions: quiet, locationActions: quiet, shareLinkActions: quiet,
    });
    const spin = (ms) => { const end = Date.now() + ms; while (Date.now() < end) {} };
)js";

struct QueuingEngine {
    QString name;
    // Begins once the host has been made.
    QString script;
    QString callName;
    std::function<void(KestrelonEngagementImpl&)> call;
};

std::vector<QueuingEngine> queuingEngines() {
    return {
        {"timer", "const rearm = () => { spin(990); setTimeout(rearm, 0); }; setTimeout(rearm, 0);", "list",
         [](KestrelonEngagementImpl& sdk) { sdk.list(); }},
        {"async-regex",
         R"js((async () => {
             for (;;) {
                 await null;
                 const end = Date.now() + 200;
                 while (Date.now() < end) /^(a+)+$/.test("aaaaaaaaaaaaaaaaaab");
             }
         })();)js",
         "addCallback", [](KestrelonEngagementImpl& sdk) { sdk.addCallback("save", [] {}); }},
        {"jobs", "for (let i = 0; i < 1000; i++) Promise.resolve().then(() => spin(900));", "updateLanguage",
         [](KestrelonEngagementImpl& sdk) { sdk.updateLanguage("de"); }},
    };
}

} // namespace

QStringList limitCases() {
    QStringList names;
    for (const QueuingEngine& engine : queuingEngines())
        names << "queued-" + engine.name;
    return names +
           QStringList{"heap",           "renders-2000", "renders-20000", "render-close-20000", "boots-same-user",
                       "boots-own-users"};
}

namespace {

// Three calls of the host, each after the engine has had a while to queue its work.
QString describeQueued(const QueuingEngine& engine) {
    const test::ScopedBundle bundle(quietEngine + "globalThis.misbehave = () => { " + engine.script + " };");
    auto sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    sdk->contextManager().evaluate("misbehave()");
    const StallMeter stalls;
    qint64 slowest = 0;
    for (int time = 0; time < 3; ++time) {
        runFor(300ms);
        QElapsedTimer clock;
        clock.start();
        engine.call(*sdk);
        slowest = std::max(slowest, clock.elapsed());
    }
    // The meter hears of the last stall at its next tick.
    runFor(50ms);
    const double stalled = stalls.worstMilliseconds();
    QElapsedTimer clock;
    clock.start();
    sdk.reset();
    return QString("%1 behind an engine of %2: slowest of three %3 ms, main thread stalled %4 ms at most, released in "
                   "%5 ms (limit %6 ms)")
        .arg(engine.callName, engine.name)
        .arg(slowest)
        .arg(stalled)
        .arg(clock.elapsed())
        .arg(buildSettings().engineTimeLimit.count());
}

// Promise jobs that each queue two more, for four seconds.
QString describeHeap() {
    const test::ScopedBundle bundle(quietEngine +
                                    "globalThis.misbehave = () => { const grow = () => { Promise.resolve().then(grow); "
                                    "Promise.resolve().then(grow); }; setTimeout(grow, 0); };");
    auto sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    runFor(200ms);
    const PeakMeter peak;
    sdk->contextManager().evaluateAsync("misbehave()");
    runFor(4s);
    QElapsedTimer clock;
    clock.start();
    sdk->list();
    const qint64 listed = clock.elapsed();
    const double peaked = peak.peakAbove();
    clock.restart();
    sdk.reset();
    return QString::asprintf("promise jobs that each queue two more for 4 s: peak %+.0f MiB, a list took %lld ms, the "
                             "release %lld ms",
                             peaked, qint64(listed), qint64(clock.elapsed()));
}

// All in one turn of the engine, with a limit long enough for it: of one variant, each render with another title,
// and with a close of the step after all but the last when `isClosing`.
QString describeRenders(int count, bool isClosing) {
    const test::ScopedTimeLimit longTurns(60s);
    const QJsonObject request{
        {"nudge",
         test::nudgeJson({test::stepJson(test::modalJson(), {test::markdownJson("Hello"), test::buttonJson("OK")})})},
        {"stepIndex", 0},
        {"theme", test::themeJson()}};
    const test::ScopedBundle bundle(quietEngine + QString(R"js(
        const request = %1;
        globalThis.flood = (count, isClosing) => {
            for (let index = 0; index < count; index++) {
                request.nudge.steps[0].title = "Step " + index;
                nudgeServices.renderNudge(JSON.stringify(request));
                if (isClosing && index < count - 1) nudgeServices.closeStep(JSON.stringify(request.nudge), 0);
            }
        };)js")
                                                      .arg(QString::fromUtf8(QJsonDocument(request).toJson())));
    BlankWindow window;
    auto sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios());
    runUntilIdle();
    const PeakMeter peak;
    const StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    sdk->contextManager().evaluateAsync(QString("flood(%1, %2)").arg(count).arg(isClosing));
    const QString last = QString("Step %1").arg(count - 1);
    const auto isShown = [&] {
        return std::ranges::any_of(window.findChildren<HostingView*>(),
                                   [](QWidget* view) { return view->isVisible(); });
    };
    while (!(TaskQueue::areAllIdle() && isShown()) && clock.elapsed() < 600'000)
        runFor(10ms);
    const qint64 took = clock.elapsed();
    runFor(100ms);
    const double stalled = stalls.worstMilliseconds();
    const double peaked = peak.peakAbove();
    sdk.reset();
    runUntilIdle();
    return QString::asprintf("%d renders%s in one turn: the last drawn after %lld ms, main thread stalled %.0f ms at "
                             "most, peak %+.0f MiB",
                             count, isClosing ? " each but the last followed by a close" : "", qint64(took), stalled,
                             peaked);
}

double heapMiB() {
    const auto info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

// Eight threads boot as fast as they can for five seconds, all the same user or each its own, with the shipped engine
// and a server that takes 20 ms for each answer.
QString describeBoots(bool isSameUser) {
    test::LoopbackServer server;
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    const QByteArray project = QJsonDocument(demoProject()).toJson();
    server.handle("/sdk/v1/nudges", [&](const test::LoopbackServer::Request&) {
        const int now = ++inFlight;
        for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
        }
        std::this_thread::sleep_for(20ms);
        --inFlight;
        return test::LoopbackServer::Response{.body = project};
    });
    server.respond("/sdk/v1/init_config", {.body = "{}"});
    BlankWindow window;
    auto sdk = std::dynamic_pointer_cast<KestrelonEngagementImpl>(
        KestrelonEngagementFactory::make("key", KestrelonInitOptions{.serverUrl = server.origin()}));
    require(sdk != nullptr, "the SDK and not its stub");
    runUntilIdle();
    malloc_trim(0);
    const double heapBefore = heapMiB();
    const double residentBefore = memoryFigure("self", "VmRSS");
    std::atomic<bool> isFlooding = true;
    std::atomic<qint64> boots = 0;
    {
        std::vector<std::jthread> threads;
        for (int index = 0; index < 8; ++index)
            threads.emplace_back([&, sdk = std::shared_ptr<KestrelonEngagement>(sdk), index] {
                const QString user = isSameUser ? QString("robin") : QString("robin-%1").arg(index);
                while (isFlooding) {
                    sdk->boot(user);
                    ++boots;
                }
            });
        runFor(5s);
        isFlooding = false;
    }
    const double heapGrowth = heapMiB() - heapBefore;
    const std::weak_ptr<KestrelonEngagementImpl> facade = sdk->weak_from_this();
    sdk.reset();
    while (!facade.expired())
        runFor(10ms);
    runFor(8s);
    const double heldAfter = memoryFigure("self", "VmRSS") - residentBefore;
    return QString::asprintf("8 threads booted %s %lld times in 5 s: the heap grew %.1f MiB a second, the "
                             "server was asked %lld times for the nudges (at most %d at once), 8 s after the release "
                             "%+.0f MiB were still resident",
                             isSameUser ? "the same user" : "a user each", qint64(boots), heapGrowth / 5,
                             qint64(server.requests("/sdk/v1/nudges").size()), int(mostInFlight), heldAfter);
}

} // namespace

QString describeLimit(const QString& name) {
    for (const QueuingEngine& engine : queuingEngines())
        if (name == "queued-" + engine.name)
            return describeQueued(engine);
    if (name == "heap")
        return describeHeap();
    if (name.startsWith("renders-"))
        return describeRenders(name.section('-', 1).toInt(), false);
    if (name.startsWith("render-close-"))
        return describeRenders(name.section('-', 2).toInt(), true);
    if (name.startsWith("boots-"))
        return describeBoots(name == "boots-same-user");
    require(false, "a known case");
    return {};
}

} // namespace kestrelon::bench
