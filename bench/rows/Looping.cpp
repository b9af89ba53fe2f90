// An engine whose every function, and whose start, loops for ever: how long each public call of the host then takes,
// made when the engine is otherwise idle, under the default time limit.

#include "Measuring.h"
#include "Rows.h"
#include "harness/ScopedBundle.h"
#include "platform/BuildSettings.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QElapsedTimer>

namespace kestrelon::bench {
namespace {

const QString loopingBundle = R"js(
    const spin = () => { for (;;) {} };
    const looping = new Proxy(spin, { get: () => looping, apply: spin });
    Object.assign(globalThis, { window: globalThis, engagement: looping, nudgeActions: looping,
                                locationActions: looping, shareLinkActions: looping });
    spin();
)js";

} // namespace

QString describeLooping() {
    // Set up before `make`, so that the engine created there starts with the looping script.
    const test::ScopedBundle bundle(loopingBundle);
    QStringList figures;
    qint64 slowest = 0;
    // Waiting for idle happens before the clock starts, so a call isn't charged for work that the
    // previous one left behind. Passing false for `isIdleFirst` measures a call that meets such
    // work.
    const auto timed = [&](const QString& name, const std::function<void()>& call, bool isIdleFirst = true) {
        if (isIdleFirst)
            runUntilIdle();
        QElapsedTimer clock;
        clock.start();
        call();
        slowest = std::max(slowest, clock.elapsed());
        figures << QString("%1 %2").arg(name).arg(clock.elapsed());
    };

    // Declared outside the timed calls because they share it by reference: "make" fills it, the
    // calls after it use it, and "release" empties it. Their order therefore matters.
    std::shared_ptr<KestrelonEngagementImpl> sdk;
    timed("make", [&] { sdk = KestrelonEngagementImpl::make({"key"}, {}, DevelopmentPlatform::ios()); });
    // The engine never gets to answer, so the host has to receive an empty list instead of waiting
    // for ever.
    timed("list", [&] { require(sdk->list().isEmpty(), "an empty list"); });
    timed("handleUrl", [&] { require(sdk->handleUrl(QUrl("ksn-app://qv/preview/7")), "a preview link taken"); });
    timed("boot", [&] { sdk->boot("ada"); });
    timed("closeAll", [&] { sdk->closeAll(); });
    timed("reset", [&] { sdk->reset("tour"); });
    timed("setThemeMode", [&] { sdk->setThemeMode(ThemeMode::dark); });
    timed("setAutoRefreshInterval", [&] { sdk->setAutoRefreshInterval(60); });
    timed("updateLanguage", [&] { sdk->updateLanguage("de"); });
    timed("addCallback", [&] { sdk->addCallback("save", [] {}); });
    timed("show", [&] { sdk->show("tour"); });
    // Right behind the looping show.
    timed(
        "release", [&] { sdk.reset(); }, false);
    // Work still queued behind the release finishes here, while the looping bundle is in place.
    runUntilIdle();
    return QString("with a limit of %1 ms every call returned within %2 ms (in ms: %3)")
        .arg(buildSettings().engineTimeLimit.count())
        .arg(slowest)
        .arg(figures.join(", "));
}

} // namespace kestrelon::bench
