/*
 * Checks what the SDK passes to the engine when the user clicks, stays idle or changes the host
 * window. The fixture records the script calls made to the engine, and the tests compare them as
 * text, or read the log when it matters that the engine has handled them. Taking the calls also
 * clears them, so each check sees only what came since the last one.
 */
#include "RecordingSdk.h"

#include "harness/HostApp.h"
#include "observation/AnchorTapHandler.h"

#include <kestrelon/FlutterElementStore.h>

#include <QDialog>
#include <QPushButton>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The argument is already JSON, quotes included, so a test decides exactly how a name must be
// escaped.
QString clickCall(const QString& identifierJson) {
    return R"(engagement._.messageBus.publish("click", {"event":{"type":"click","target":{"identifier":)" +
           identifierJson + "}}})";
}

class SmartInteractions : public RecordingSdk {
protected:
    SmartInteractions() { make(); }

    // Drops the calls that booting itself makes, so that a test starts from an empty record.
    void boot() {
        sdk->boot("user");
        advanceClock(100ms);
        takeCalls();
    }

    // Calls that are not messages are taken and lost as well; a test that needs them uses
    // takeCalls().
    QStringList takeMessages() { return takeCalls().filter("messageBus"); }
};

TEST_F(SmartInteractions, EachClickIsPublishedOnceHoweverOftenTheSdkWasBooted) {
    HostApp host;
    clickThroughWindow(*host.primaryButton);
    EXPECT_THAT(takeMessages(), IsEmpty());

    boot();
    sdk->shutdown();
    boot();
    sdk->resetSmartInteractions();
    boot();
    // Renamed after the last boot, so the name must be read at the time of the click.
    host.primaryButton->setObjectName(hostile);
    clickThroughWindow(*host.primaryButton);
    clickThroughWindow(*host.primaryButton);
    EXPECT_THAT(takeMessages(), ElementsAre(clickCall(hostileJson), clickCall(hostileJson)));
    // The button itself got all three clicks, including the one before the boot that was not
    // published.
    EXPECT_EQ(host.primaryClicks, 3);
}

TEST_F(SmartInteractions, ClicksInDialogsAndOnDeclaredAnchorsCount) {
    HostApp host;
    boot();
    clickThroughWindow(*host.openDialog()->findChild<QPushButton*>());
    anchorTapHandler("banner");
    EXPECT_THAT(takeMessages(), ElementsAre(clickCall(R"("dialogButton")"), clickCall(R"("banner")")));
}

// Clicks in a row wake the engine once; they still come in their place among the other calls, on their own within a
// moment, and before the engine goes with the SDK.
TEST_F(SmartInteractions, GatheredClicksKeepTheirPlaceAndAreNeverLeftBehind) {
    HostApp host;
    boot();
    const QString clicked = clickCall(R"("primaryButton")");
    clickThroughWindow(*host.primaryButton);
    sdk->refresh();
    clickThroughWindow(*host.primaryButton);
    anchorTapHandler("banner");
    sdk->refresh();
    EXPECT_THAT(
        takeCalls().filter(QRegularExpression("messageBus|refresh")),
        ElementsAre(clicked, "engagement.refresh()", clicked, clickCall(R"("banner")"), "engagement.refresh()"));

    // Counts clicks the engine has handled, not merely calls sent to it. Clicks on "banner" are
    // not included.
    const auto heard = [] {
        return loggedMessages().filter("Published click event for identifier: primaryButton").size();
    };
    EXPECT_EQ(heard(), 2);
    clickThroughWindow(*host.primaryButton);
    // No other call follows this click, so it has to reach the engine by itself.
    EXPECT_TRUE(waitUntil([&] { return heard() == 3; }));

    clickThroughWindow(*host.primaryButton);
    clickThroughWindow(*host.primaryButton);
    // Released with two clicks still gathered; both must be handled first, which brings the count
    // from 3 to 5.
    sdk.reset();
    settle();
    EXPECT_EQ(heard(), 5);
}

TEST_F(SmartInteractions, AResetStartsANewGracePeriodForInactivity) {
    HostApp host;
    boot();
    // Each round waits, clicks, and then stays idle for 5 seconds. The first round ends 35 seconds
    // after the boot and is too early; in the second the click comes at 65 seconds and the report
    // follows.
    const auto isReportedAfter = [&](Seconds wait) {
        advanceClock(wait);
        clickThroughWindow(*host.primaryButton);
        advanceClock(5s);
        return takeMessages().contains(R"(engagement._.messageBus.publish("user_inactive"))");
    };
    EXPECT_FALSE(isReportedAfter(30s));
    EXPECT_TRUE(isReportedAfter(30s));
    sdk->shutdown();
    boot();
    EXPECT_FALSE(isReportedAfter(30s));
    EXPECT_TRUE(isReportedAfter(30s));
}

TEST_F(SmartInteractions, WatchingTapsIsTriedOnceMoreWhenThereIsNoWindow) {
    boot();
    advanceClock(1s);
    EXPECT_TRUE(wasLogged("Failed to find key window for global tap gesture recognizer injection"));

    boot();
    // The window comes after the boot, so the first try finds none and the second, within the next
    // second, succeeds.
    const HostApp host;
    EXPECT_FALSE(sdk->didInjectGlobalTapGesture());
    advanceClock(1s);
    EXPECT_TRUE(sdk->didInjectGlobalTapGesture());
}

TEST_F(SmartInteractions, NewFlutterElementsRepositionNudges) {
    // An update without any elements, followed by deactivate(), is enough to have the positions
    // updated.
    FlutterElementStore::shared().update({});
    FlutterElementStore::shared().deactivate();
    settle();
    EXPECT_TRUE(wasLogged("#updateAllNudgePositions()"));
}

TEST_F(SmartInteractions, TheNewestSdkHearsOfTheHost) {
    // Keeps the first SDK alive while make() puts a new one in its place. Shutting down the older
    // one must not stop the newer from hearing of the host.
    const auto older = sdk;
    make();
    older->shutdown();
    run("isWatchingHost = true");
    const HostApp host;
    anchorTapHandler("banner");
    EXPECT_THAT(takeCalls(),
                testing::IsSupersetOf(QStringList{"engagement.refresh()", clickCall(R"("banner")"),
                                                  "viewHierarchyMutationActions.publishViewHierarchyMutation()"}));
}

} // namespace
} // namespace kestrelon::test
