/*
 * Drives an ApplicationMonitor against a real host window, advances the test clock by hand and
 * checks which delegate calls arrive, and when. A recorder notes each call as a word, and reading
 * the notes empties them, so an expectation covers only what came since the last one. Most waits
 * are therefore part of the check: 0 s means at once, 16 ms a frame, and about 300 ms a layout
 * that has come to rest.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "observation/ApplicationMonitor.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/ViewController.h"
#include "support/DebugLogs.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Recorder : ApplicationMonitorDelegate {
    void applicationEnteredForeground() override { reports << "foreground"; }
    void navigationChanged() override { reports << "navigation"; }
    void viewHierarchyChanged() override { reports << "hierarchy"; }

    QStringList reports;
};

// The members go in reverse order, so the monitor ends before the recorder and the window that it
// watches.
struct MonitorTest : testing::Test {
    void start() {
        monitor.setDelegate(recorder);
        monitor.startMonitoring();
    }

    // The start causes a report of its own. It is let out and thrown away here, so that a test
    // sees only what it causes itself.
    void startAndRest() {
        start();
        reportsWithin(1s);
    }

    // Needs a recorder, so it cannot be called once a test has given that up.
    QStringList reportsWithin(Seconds time) {
        advanceClock(time);
        return std::exchange(recorder->reports, {});
    }

    HostApp host;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    ApplicationMonitor monitor;
};

TEST_F(MonitorTest, ReportsOnceSoonAfterTheStartToTheNewestDelegate) {
    settle(); // The new window is laid out before anybody listens.
    const auto first = std::make_shared<Recorder>();
    monitor.setDelegate(first);
    monitor.startMonitoring();
    // The second start replaces the delegate while the first report is still pending. That report
    // goes to the new delegate alone, and the single log line shows that monitoring did not begin
    // twice.
    start();
    EXPECT_THAT(reportsWithin(99ms), IsEmpty());
    EXPECT_THAT(reportsWithin(5s), ElementsAre("hierarchy"));
    EXPECT_THAT(first->reports, IsEmpty());
    EXPECT_EQ(loggedMessages().count("Starting view hierarchy monitoring"), 1);

    // The temporary from exchange() was the test's last reference, so the pointer expires only if
    // the monitor holds its delegate weakly.
    const std::weak_ptr released = std::exchange(recorder, nullptr);
    EXPECT_TRUE(released.expired());
    // A change with no delegate left must simply pass.
    host.openDialog();
}

TEST_F(MonitorTest, APageIsReportedAtOnceAndABurstOfLayoutsWhenItHasEnded) {
    startAndRest();
    host.tabs->setCurrentIndex(1);
    EXPECT_THAT(reportsWithin(0s), testing::Contains("hierarchy"));
    host.tabs->setCurrentIndex(0);
    reportsWithin(1s);

    // Each change starts the wait anew. After the last one 20 ms pass in the loop and 279 ms
    // below, 299 in all without a report; the next 2 ms cross the 300 ms mark.
    for (int pass = 0; pass < 10; ++pass) {
        host.homeLayout->setSpacing(pass);
        EXPECT_THAT(reportsWithin(20ms), IsEmpty());
    }
    EXPECT_THAT(reportsWithin(279ms), IsEmpty());
    EXPECT_THAT(reportsWithin(2ms), ElementsAre("hierarchy"));

    host.scrollArea->widget()->layout()->addWidget(new QLabel("Appears deep inside the page"));
    EXPECT_THAT(reportsWithin(5s), ElementsAre("hierarchy"));
}

// What the user scrolls or moves into sight is reported within a frame, once a frame however fast it moves; a
// splitter or a scroll view that a layout resizes waits for the layout to come to rest.
TEST_F(MonitorTest, AScrollOrASplitterMoveIsReportedWithinAFrameAndALayoutOfThemAtRest) {
    auto* splitter = new QSplitter;
    splitter->addWidget(new QLabel("Left"));
    splitter->addWidget(new QLabel("Right"));
    host.homeLayout->addWidget(splitter);
    startAndRest();

    QScrollBar* bar = host.scrollArea->verticalScrollBar();
    // The clock does not move between these five steps, so they share one report.
    for (int step = 1; step <= 5; ++step)
        bar->setValue(bar->value() + 10);
    EXPECT_THAT(reportsWithin(16ms), ElementsAre("hierarchy"));
    for (int frame = 0; frame < 3; ++frame) {
        bar->setValue(bar->value() + 10);
        EXPECT_THAT(reportsWithin(16ms), ElementsAre("hierarchy"));
    }
    splitter->setSizes({0, 300});
    EXPECT_THAT(reportsWithin(16ms), ElementsAre("hierarchy"));
    // The move was already told, so no second report follows when the layout rests.
    EXPECT_THAT(reportsWithin(1s), IsEmpty());

    for (int pass = 0; pass < 5; ++pass) {
        // Resizing the window makes its layouts resize both the splitter and the scroll view,
        // which must not pass for a move by the user.
        host.resize(host.width() - 10, host.height() - 10);
        EXPECT_THAT(reportsWithin(20ms), IsEmpty());
    }
    EXPECT_THAT(reportsWithin(1s), ElementsAre("hierarchy"));
}

TEST_F(MonitorTest, IsDeafToClicksRepaintsAndWhatHappensInTheOverlay) {
    PassThroughView layer;
    layer.attachTo(&host);
    startAndRest();

    auto* nudge = new QWidget;
    markAsHostingRoot(nudge);
    layer.addSubview(nudge);
    (new QVBoxLayout(nudge))->addWidget(new QTabWidget);
    clickThroughWindow(*host.rows[2]);
    host.repaint();
    EXPECT_THAT(reportsWithin(5s), IsEmpty());

    for (const char* own : {"NudgeViewController", "EngagementRootViewController", "ElementSelectorViewController"})
        EXPECT_FALSE(ViewControllerMonitor::shouldTrack(own));
}

TEST_F(MonitorTest, AWindowChangeIsNavigationAndIsWrittenForTesters) {
    startAndRest();
    // Switched on only after the start has come to rest, and off again at the end, because the
    // buffer is shared beyond this test.
    setDebugLogsCapturing(true);
    host.openDialog();
    EXPECT_THAT(reportsWithin(0s), testing::Contains("navigation"));
    EXPECT_THAT(loggedMessages().filter("[ApplicationMonitor]"),
                ElementsAre("[ApplicationMonitor] Window Changed window_visible: qdialog",
                            "[ApplicationMonitor] Window Changed window_key_resigned: qwidget",
                            "[ApplicationMonitor] Window Changed window_key_assigned: qdialog"));
    EXPECT_TRUE(wasLogged("Navigation Changed window_changed: qdialog"));
    EXPECT_EQ(ViewHierarchyLogsBuffer::shared().entries.get().last().message, "View hierarchy updated: Qdialog");
    setDebugLogsCapturing(false);
}

TEST_F(MonitorTest, OurOwnLayersAreNoNavigation) {
    startAndRest();
    setDebugLogsCapturing(true);
    PassThroughView layer;
    PassThroughView sheet;
    layer.attachTo(&host);
    sheet.attachTo(&host, OverlayLevel::sheet);
    sheet.hide();
    sheet.show();
    layer.detach();
    EXPECT_THAT(reportsWithin(1s), testing::Not(testing::Contains("navigation")));
    EXPECT_THAT(loggedMessages().filter("Window Changed"), IsEmpty());
    EXPECT_THAT(ViewHierarchyLogsBuffer::shared().entries.get(), IsEmpty());

    // The host's own window still is.
    host.openDialog();
    EXPECT_THAT(reportsWithin(0s), testing::Contains("navigation"));
    setDebugLogsCapturing(false);
}

TEST_F(MonitorTest, PausesInTheBackgroundAndCatchesUpAfterwards) {
    startAndRest();
    host.homeLayout->setSpacing(20);
    reportsWithin(100ms);
    host.showMinimized();
    // Only the hierarchy report that was pending from the spacing change must stay away; other
    // reports may come on the way to the background.
    EXPECT_THAT(reportsWithin(5s), testing::Not(testing::Contains("hierarchy")));
    EXPECT_TRUE(wasLogged("Application Entered Background"));

    host.showNormal();
    // The return is told soon, but the monitoring resumes only after 300 ms: not yet at 299, then
    // with the one millisecond below.
    EXPECT_EQ(reportsWithin(299ms).count("foreground"), 1);
    EXPECT_FALSE(wasLogged("Resumed view hierarchy monitoring"));
    EXPECT_THAT(reportsWithin(1ms), testing::Contains("hierarchy"));
}

TEST(ScreenNames, AreShortAndReadable) {
    for (const auto& [type, name] : {std::pair{"HomeViewController", "home"},
                                     {"SettingsController", "settings"},
                                     {"MyViewControllerController", "my"}})
        EXPECT_EQ(screenName(ViewController(type)), name);
    // Empty parts between underscores vanish, so "___" leaves nothing, while a text of nothing but
    // spaces comes back as it was.
    for (const auto& [text, title] :
         {std::pair{"hELLO_wORLD", "Hello World"}, {" a__b\n", "A B"}, {"___", ""}, {"  ", "  "}})
        EXPECT_EQ(snakeCaseToTitle(text), title);
}

} // namespace
} // namespace kestrelon::test
