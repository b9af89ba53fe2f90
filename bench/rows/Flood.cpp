// Eight threads call the SDK as fast as they can: how far the heap grows meanwhile, and how long the main thread is
// held up when the host lets go of the SDK right afterwards.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"

#include <QElapsedTimer>
#include <QTimer>

#include <malloc.h>
#include <thread>

namespace kestrelon::bench {
namespace {

constexpr int threadCount = 8;
constexpr auto floodDuration = 5s;

double heapMiB() {
    const auto info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

// Only calls that need not wait for the engine, since any that waits holds its thread back until the engine has
// caught up. Now and then one goes by way of the facade's queue, and the calls after it go there too.
void callOnce(KestrelonEngagement& sdk, int round) {
    switch (round % 50) {
    case 0:
        return sdk.enable();
    case 1:
        return sdk.refresh();
    case 2:
    case 3:
        return sdk.screen(round % 3 ? "Home" : "Trails");
    case 4:
        return sdk._setUserProperties({{"plan", round % 3}});
    case 5:
        return void(sdk.handleUrl(QUrl("ksn-app://qv/share-link?qv-key=sno-such-nudge")));
    default:
        return sdk.forwardEvent({{"event_type", "Tick"}, {"round", round}});
    }
}

// The largest gap between the ticks of a 10 ms timer on the main thread while `isDone` is false.
double longestStallMs(const std::function<bool()>& isDone) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(10);
    while (!isDone())
        runFor(10ms);
    return double(std::max(longest, clock.elapsed() - last));
}

} // namespace

QString describeFlood() {
    BlankWindow window;
    const demo::NudgeServer server(QJsonObject{});
    auto sdk = makeSdk(server);
    sdk->boot("robin");
    runUntilIdle();

    const double heapBefore = heapMiB();
    std::atomic<bool> isFlooding = true;
    std::atomic<qint64> calls = 0;
    std::vector<std::jthread> threads;
    for (int index = 0; index < threadCount; ++index)
        threads.emplace_back([&, sdk = std::shared_ptr<KestrelonEngagement>(sdk), index] {
            for (int round = index; isFlooding; ++round, ++calls)
                callOnce(*sdk, round);
        });
    runFor(floodDuration);
    const double heapAfter = heapMiB();
    isFlooding = false;
    threads.clear();

    const std::weak_ptr<KestrelonEngagementImpl> facade = sdk->weak_from_this();
    const double releaseMs = timeOf([&] { sdk.reset(); }) / 1000;
    QElapsedTimer untilGone;
    untilGone.start();
    const double stallMs = longestStallMs([&] { return facade.expired(); });
    return QString::asprintf(
        "%d threads made %lld calls in %lld s: the heap grew by %.1f MiB a second (%.0f MiB in all); releasing the SDK "
        "on the main thread took %.1f ms, the SDK was gone %.0f ms later, and the main thread stalled %.0f ms at most",
        threadCount, qint64(calls), qint64(floodDuration.count()), (heapAfter - heapBefore) / floodDuration.count(),
        heapAfter - heapBefore, releaseMs, double(untilGone.elapsed()), stallMs);
}

} // namespace kestrelon::bench
