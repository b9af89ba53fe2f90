/*
 * Checks when taps are reported as rage, as inactivity or as a tap on a named element. The first
 * two detectors get made-up times or an advanced clock, so no test has to wait. The third gets
 * real clicks through the host's tap signal.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "observation/ElementTapDetector.h"
#include "observation/InactiveUserDetector.h"
#include "observation/RageTapDetector.h"
#include "platform/host/HostEvents.h"

#include <kestrelon/FlutterElementStore.h>

#include <QLabel>
#include <QPushButton>

namespace kestrelon::test {
namespace {

TEST(RageTapDetector, NeedsFourTapsCloseInTimeAndPlace) {
    // A pause of 1000ms and a stride of 50 still count, while 1001ms or 50.5 do not. Counting
    // starts afresh after a report, so 7 taps give one report and 8 give two.
    const struct {
        int taps;
        std::chrono::milliseconds pause;
        double stride;
        int reports;
    } cases[] = {{3, 100ms, 0, 0},   {4, 300ms, 10, 1}, {7, 100ms, 0, 1},   {8, 100ms, 0, 2},
                 {4, 1000ms, 50, 1}, {8, 1001ms, 0, 0}, {8, 300ms, 50.5, 0}};
    for (const auto& series : cases) {
        RageTapDetector detector;
        int reports = 0;
        detector.onRageTapEvent = [&] { ++reports; };
        for (int tap = 0; tap < series.taps; ++tap)
            detector.recordTap({Clock::now() + tap * series.pause, {tap * series.stride, 0}});
        EXPECT_EQ(reports, series.reports) << "case " << &series - cases;
    }
}

TEST(InactiveUserDetector, ReportsOnceAfterEachTapPastTheGracePeriod) {
    InactiveUserDetector detector(60s);
    int reports = 0;
    detector.onInactiveUserEvent = [&] { ++reports; };
    const auto tapAndWait = [&](Seconds pause) {
        detector.resetInactivityTimer();
        advanceClock(pause);
        // Takes the count and sets it to zero, so each call tells only of its own pause.
        return std::exchange(reports, 0);
    };
    // The tap at the start of the 61s falls into the grace period and stays silent. After it, 4s
    // are too short, 5s are enough, and 60s still give one report. `reset` starts the grace period
    // again.
    EXPECT_EQ(tapAndWait(61s), 0);
    EXPECT_EQ(tapAndWait(4s), 0);
    EXPECT_EQ(tapAndWait(4s), 0);
    EXPECT_EQ(tapAndWait(5s), 1);
    EXPECT_EQ(tapAndWait(60s), 1);

    detector.resetInactivityTimer();
    detector.reset();
    EXPECT_EQ(tapAndWait(61s), 0);
    EXPECT_EQ(tapAndWait(5s), 1);
}

TEST(ElementTapDetector, NamesTheHitViewItselfOrElseAFlutterElement) {
    HostApp host;
    auto* unnamed = new QLabel("inside a named view", host.titleLabel);
    unnamed->show();
    QStringList tapped;
    const ElementTapDetector detector{[&](const QString& identifier) { tapped << identifier; }};
    const Subscription subscription = hostEvents().tapped.connect([&](const Tap& tap) { detector.handleTap(tap); });

    clickThroughWindow(*unnamed);
    EXPECT_THAT(tapped, testing::IsEmpty());
    // The element covers the label and the button. The label has no name and its named parent does
    // not count, so "canvas" is reported; the button's own name wins.
    FlutterElementStore::shared().update(
        {{{"identifier", "canvas"}, {"x", 0}, {"y", 0}, {"width", 390}, {"height", 844}}});
    clickThroughWindow(*unnamed);
    clickThroughWindow(*host.primaryButton);
    EXPECT_THAT(tapped, testing::ElementsAre("canvas", "primaryButton"));
    // The store is shared, so its element would otherwise outlive this test.
    FlutterElementStore::shared().deactivate();
}

} // namespace
} // namespace kestrelon::test
