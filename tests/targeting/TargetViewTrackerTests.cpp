/*
 * Lets a tracker watch one widget of a host window and counts the reports it sends as that widget
 * scrolls, changes its frame, hides or dies. The fixture is its own delegate; changes are made
 * first, and takeReports() then lets the pending reports arrive and counts them.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "model/Nudge.h"
#include "targeting/TargetViewTracker.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

namespace kestrelon::test {
namespace {

struct TrackerTest : testing::Test, TargetViewTrackerDelegate {
    TrackerTest() { nudge.variantId = 7; }

    void targetVisibilityChanged(const Nudge& tracked) override {
        EXPECT_EQ(tracked.variantId, 7);
        ++reports;
    }

    int takeReports() {
        EXPECT_EQ(reports, 0) << "Reports never come from inside the change";
        settle();
        return std::exchange(reports, 0);
    }

    void scrollBy(int distance) const {
        QScrollBar* bar = host->scrollArea->verticalScrollBar();
        bar->setValue(bar->value() + distance);
    }

    std::unique_ptr<HostApp> host = std::make_unique<HostApp>();
    std::optional<TargetViewTracker> tracker{std::in_place, *this};
    Nudge nudge;
    int reports = 0;
};

TEST_F(TrackerTest, ReportsEveryChangeOfItsTargetAndNoOther) {
    tracker->track(host->primaryButton, nudge);
    tracker->track(host->rows[3], nudge);
    // Starting to track counts as a report. The second track() for the same nudge replaces the
    // first target, so moving the button afterwards gives none.
    EXPECT_EQ(takeReports(), 2);
    host->primaryButton->move(1, 1);
    EXPECT_EQ(takeReports(), 0);

    for (int step = 0; step < 10; ++step)
        scrollBy(5);
    EXPECT_EQ(takeReports(), 10);
    host->rows[3]->setGeometry(1, 2, 30, 44);
    EXPECT_EQ(takeReports(), 1);
    host->tabs->setCurrentIndex(1);
    EXPECT_EQ(takeReports(), 1);

    scrollBy(5);
    // The scroll before this call is still reported, the one after it is not.
    tracker->stopTracking(nudge);
    scrollBy(5);
    EXPECT_EQ(takeReports(), 1);
}

TEST_F(TrackerTest, FollowsATargetThatScrollsInsideAScrollingPage) {
    auto* editor = new QTextEdit(host->scrollArea->widget());
    editor->setPlainText(QString(100, u'\n'));
    editor->show();
    tracker->track(editor, nudge);
    takeReports();
    editor->verticalScrollBar()->setValue(20);
    scrollBy(5);
    EXPECT_EQ(takeReports(), 2);
}

TEST_F(TrackerTest, SurvivesTheEndOfTheTargetItsWindowAndItself) {
    tracker->track(host->rows[3], nudge);
    takeReports();
    delete host->rows[3];
    EXPECT_EQ(takeReports(), 1);

    tracker->track(host->rows[4], nudge);
    takeReports();
    // Teardown of a whole window can change the target several times, so only a lower bound is
    // checked.
    host.reset();
    EXPECT_GE(takeReports(), 1);

    tracker->track(nullptr, nudge);
    // The tracker goes before its reports can arrive, so whatever was pending is dropped with it.
    tracker.reset();
    EXPECT_EQ(takeReports(), 0);
}

} // namespace
} // namespace kestrelon::test
