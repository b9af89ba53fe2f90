/*
 * Checks the shared pieces of the debug sheet by clicking, dragging and typing in a test window.
 * Time passes only when a test advances the clock, so each wait here lets an animation or a timer
 * get to a known point before the next look.
 */
#include "debug/menu/DebugNudgeListView.h"
#include "debug/shared/DebugRows.h"
#include "debug/shared/DebugSheetPresentationDelegate.h"
#include "harness/Harness.h"
#include "harness/ViewHarness.h"
#include "ui/Ui.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace testing;

namespace kestrelon::test {
namespace {

TEST(CollapsibleRow, WithButtonTapOnlyTheChevronToggles) {
    const ViewHarness harness(
        CollapsibleRow{.title = "Row", .content = Text("Inside"), .tapBehavior = CollapsibleRowTapBehavior::buttonTap});
    // A tap on the title must do nothing with this behavior.
    harness.click(harness.elements(AccessibilityRole::text).front().frame.center());
    EXPECT_FALSE(harness.has("Inside"));
    // The first tap on the chevron opens the row and the second closes it.
    for (const bool isOpen : {true, false}) {
        harness.click(harness.elements(AccessibilityRole::button).front().frame.center());
        advanceClock(1s);
        EXPECT_EQ(harness.has("Inside"), isOpen);
    }
}

TEST(InfoRow, CopiesItsValueAndConfirmsForAWhileFromTheFirstCopy) {
    const ViewHarness harness(InfoRow{"User", "user-1"});
    harness.click("Copy User");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "user-1");
    // The second copy comes at 1 s. The note is still there at 1.4 s and gone at 2 s, so its time
    // runs from the first copy; a restart at 1 s would have kept it longer.
    advanceClock(1s);
    harness.click("Copy User");
    advanceClock(400ms);
    EXPECT_TRUE(harness.has("Copied!"));
    advanceClock(600ms);
    EXPECT_FALSE(harness.has("Copied!"));
}

TEST(DebugSheetPresentationDelegate, AsksBeforeUnsavedTextIsLost) {
    const ViewHarness harness(EmptyView());
    const auto delegate = std::make_shared<DebugSheetPresentationDelegate>();
    delegate->present(harness.window(), Text("Form"));
    delegate->hasUnsavedText = true;
    // The order matters: "Cancel" leaves the form up, so the second round can drag it again, and
    // "Close" then ends it.
    for (const QString answer : {"Cancel", "Close"}) {
        advanceClock(1s);
        harness.drag({200, 100}, {200, 400});
        advanceClock(1s);
        EXPECT_TRUE(harness.has("Close bug report?"));
        harness.click(answer);
        advanceClock(1s);
        EXPECT_EQ(harness.has("Form"), answer == "Cancel");
    }
}

TEST(DebugNudgeListView, SearchesTitlesWhateverTheCaseAndTheSpacesAround) {
    const ViewHarness harness(DebugNudgeListView{
        2,
        {{.id = 1, .title = "Welcome tour"}, {.id = 2, .title = "NPS"}, {.id = 3, .title = "Tour of Ärger"}},
        {},
        {},
        {}});
    // The titles are whatever labels come after the search field.
    const auto titles = [&] { return harness.labels().mid(harness.labels().indexOf("Search") + 1); };
    // The list's first argument, 2, is the id of "NPS", which makes that row the checked one.
    EXPECT_EQ(harness.find("NPS").isChecked, true);
    EXPECT_EQ(harness.find("Welcome tour").isChecked, false);
    harness.click("Search");
    // Spaces alone must not filter anything out.
    harness.type("  ");
    EXPECT_THAT(titles(), SizeIs(3));
    harness.type("TOUR ");
    EXPECT_THAT(titles(), ElementsAre("Welcome tour", "Tour of Ärger"));
    // The small ä has to find the capital Ä, so ignoring case must reach beyond ASCII.
    harness.type("of ä");
    EXPECT_THAT(titles(), ElementsAre("Tour of Ärger"));
    harness.type("x");
    EXPECT_THAT(titles(), ElementsAre("No matches found"));
}

TEST(DebugNudgeListView, OffersARefreshWhenNothingIsLoaded) {
    int refreshes = 0;
    // The last argument is the callback that the button runs.
    const ViewHarness harness(DebugNudgeListView{{}, {}, {}, {}, [&] { ++refreshes; }});
    harness.savePng("debug-list-empty");
    EXPECT_TRUE(harness.has("No guides or surveys loaded yet."));
    harness.click("Refresh");
    EXPECT_EQ(refreshes, 1);
}

TEST(DebugNudgeListView, RightToLeftItsRowsRunFromTheRight) {
    const ViewHarness harness(EmptyView());
    // Set while the window is still empty, so the list is laid out from right to left from the
    // start.
    harness.window().setLayoutDirection(Qt::RightToLeft);
    harness.setView(DebugNudgeListView{
        2,
        {{.id = 1, .title = "Welcome tour"}, {.id = 2, .title = QString::fromUtf8("\u05E1\u05E7\u05E8")}},
        {},
        {},
        {}});
    harness.savePng("debug-list-right-to-left");
    const double middle = harness.window().width() / 2.0;
    for (const QString& title : {QString("Welcome tour"), QString::fromUtf8("\u05E1\u05E7\u05E8")})
        EXPECT_GT(harness.find(title).frame.right(), middle);
    const QRectF search = harness.frame("Search");
    EXPECT_GT(search.right(), middle);
}

} // namespace
} // namespace kestrelon::test
