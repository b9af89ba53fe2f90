// What is left once nudges have come and gone: no timer that ticks, and no memory.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "Screenshots.h"
#include "Survey.h"

#include <malloc.h>
#include <sys/resource.h>

namespace kestrelon::bench {
namespace {

void showAndDismiss(BootedHost& host, const QString& key) {
    host.sdk->show(key);
    runUntilIdle();
    require(demo::waitFor([&] { return host.showsNudge(); }), "a nudge on screen");
    host.sdk->closeAll();
    runUntilIdle();
}

// Of all threads: each has woken once for every time that it went to sleep.
long sleepCount() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

struct Footprint {
    double heapKiB = double(mallinfo2().uordblks + mallinfo2().hblkhd) / 1024;
    double residentKiB = memoryFigure("self", "VmRSS") * 1024;
};

Footprint footprintAfter(int shows, BootedHost& host) {
    const QStringList keys{surveyKey, "markdown", "banner", "stars", "carousel"};
    for (int index = 0; index < shows; ++index)
        showAndDismiss(host, keys[index % keys.size()]);
    runFor(1s);
    return {};
}

} // namespace

QString describeIdling() {
    constexpr auto duration = 10s;
    BootedHost host;
    for (const char* key : {surveyKey, "typewriter", "gif"})
        showAndDismiss(host, key);
    runFor(2s);
    const long sleepsBefore = sleepCount();
    runFor(duration);
    // One is the end of the wait itself.
    const long wakeUps = sleepCount() - sleepsBefore - 1;
    const auto next = TaskQueue::earliestDeadline();
    return QString("%1 wake-ups in %2 s with nothing on screen; next timer: %3")
        .arg(wakeUps)
        .arg(duration.count())
        .arg(next ? QString("in %1 s").arg((*next - Clock::now()) / 1s) : "none");
}

QString describeGrowth() {
    constexpr int shows = 1000;
    BootedHost host;
    const Footprint warm = footprintAfter(shows / 10, host);
    const Footprint later = footprintAfter(shows, host);
    return QString::asprintf(
        "%d shows and dismissals changed the heap by %+.0f KiB of %.0f, resident memory by %+.0f KiB", shows,
        later.heapKiB - warm.heapKiB, warm.heapKiB, later.residentKiB - warm.residentKiB);
}

} // namespace kestrelon::bench
