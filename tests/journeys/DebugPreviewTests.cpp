// A test user's way through the debug tools, with the shipped engine and real input events.

#include "debug/shared/DebugSettings.h"
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"
#include "harness/ViewHarness.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QPushButton>

using namespace testing;

namespace kestrelon::test {
namespace {

constexpr char debugButton[] = "Debug menu";
constexpr char noSelection[] = "No guide or survey selected";
// The colour of the button tells the state: grey without a preview, orange while the previewed
// nudge waits for its trigger, blue while one of its steps is shown, red after a context that
// could not be read.
const QColor grey("#8A8E99");
const QColor orange("#E77427");
const QColor blue("#1E61F0");
const QColor red("#D32F2F");

// `trigger` is pasted as raw text into the JSON object, so it has to be a list of members without
// braces: "type": "none" becomes {"conditions": [], "type": "none"}. Both steps are the same,
// which is enough to tell "1 of 2" from "2 of 2". The title is also the flag key.
QJsonObject nudge(int variantId, const QString& title, const QString& trigger) {
    const QJsonObject step = stepJson(popoverJson("top-center"), {buttonJson("Next")}, {{"title", title + " step"}});
    return nudgeJson({step, step}, {{"variantId", variantId},
                                    {"flagKey", title},
                                    {"title", title},
                                    {"triggerConfig", json(QString(R"({"conditions": [], %1})").arg(trigger))}});
}

const QJsonArray& nudges() {
    static const QJsonArray all{
        nudge(1, "Checkout tips", R"("type": "analytics_event", "data": {"event": "Checkout"})"),
        nudge(2, "Help on demand", R"("type": "none")"), nudge(3, "Frustration survey", R"("type": "rage_click")")};
    return all;
}

// The fixture boots nothing by itself. Each test calls sdk.boot(), directly or through
// bootAsTestUser(), once it has set the window size and the served nudges that it needs.
class DebugPreview : public Test {
protected:
    void bootAsTestUser() {
        sdk.serve(nudges(), {{"isTestUser", true}});
        sdk.boot();
        // The button does not have to be there when boot() returns, so this waits for it. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return screen.has(debugButton); }));
    }

    void openPreviewLink(int variantId) {
        EXPECT_TRUE(sdk.engagement->handleUrl(QUrl("ksn-app://qv/preview/" + QString::number(variantId))));
        advanceClock(1s);
    }

    // Lets the animation that the click starts come to its end.
    void tap(const QString& name) const {
        screen.click(name);
        advanceClock(1s);
    }

    QPointF buttonCentre() const { return screen.frame(debugButton).center(); }
    // Reads the pixel 20 to the left of the centre, which is inside the ring that
    // TheRingPulsesOnlyWhileThePreviewWaits reads at 28.
    QColor buttonColor() const { return screen.pixel(buttonCentre() - QPointF(20, 0)); }

    void reportContext(const QString& text) const {
        // The one-element array lets the JSON writer quote and escape the text, and the spread in
        // the script takes it out again: the text { is passed as ...["{"], a single string
        // argument. So even text that is broken JSON reaches the function whole.
        const QString literal = QJsonDocument(QJsonArray{text}).toJson();
        sdk.facade().contextManager().evaluate("simulationActions.updateSimulationContext(..." + literal + ")");
        settle();
    }

    // This may be empty, so the tests open a preview before they read a field of it.
    const std::optional<SimulationContext>& context() const { return sdk.facade().simulation().peek().context; }

    // The order of these members matters: the probe needs the host when it is constructed, and as
    // members are destroyed in reverse, the probe and the SDK go before the window they work on.
    HostApp host;
    SdkFixture sdk{nudges()};
    ViewProbe screen{host};
};

class DebugPreviewAtSize : public DebugPreview, public WithParamInterface<QSize> {
protected:
    // Pictures are told apart by width alone, as in "debug-list-390", so two sizes of the same
    // width would overwrite each other's.
    void shoot(const QString& page) const { screen.savePng(QString("debug-%1-%2").arg(page).arg(GetParam().width())); }
};

INSTANTIATE_TEST_SUITE_P(PhoneTabletAndLandscape, DebugPreviewAtSize,
                         Values(QSize(390, 844), QSize(1024, 768), QSize(844, 390)));

TEST_P(DebugPreviewAtSize, ATestUserFindsTriggersRestartsAndClosesAPreview) {
    host.resize(GetParam());
    bootAsTestUser();
    EXPECT_EQ(buttonColor(), grey);
    // In the window of 390 x 844 this is (195, 784): centred, 60 above the bottom edge.
    EXPECT_EQ(buttonCentre(), QPointF(host.width() / 2, host.height() - 60));
    screen.drag(buttonCentre(), {60, 300});
    EXPECT_EQ(buttonCentre(), QPointF(60, 300));
    // The press and release of a drag must not count as a click, which would have opened the
    // sheet.
    EXPECT_FALSE(screen.has("Details"));

    tap(debugButton);
    shoot("browse");
    EXPECT_THAT(screen.labels(), AllOf(Contains("Details"), Not(Contains("Logs")), Not(Contains("Close Preview"))));
    // Only the landscape size, 844 x 390, is expected to give the sheet a close button of its own.
    EXPECT_EQ(screen.has("Close"), GetParam().height() == 390);
    tap(noSelection);
    shoot("list");
    tap("Search");
    screen.type("check");
    EXPECT_FALSE(screen.has("Help on demand"));
    tap("Checkout tips");
    EXPECT_FALSE(screen.has("Details"));
    EXPECT_EQ(buttonColor(), orange);
    // Choosing the nudge starts its preview but shows no step: its trigger still waits for the
    // event "Checkout".
    EXPECT_EQ(sdk.shownStep(1), std::nullopt);
    shoot("waiting");

    // The screen is reported before the sheet opens, as "Basket" is among the details checked
    // below.
    sdk.engagement->screen("Basket");
    settle();
    tap(debugButton);
    shoot("details");
    EXPECT_THAT(screen.labels(), IsSupersetOf({"Checkout tips", "1 of 2", "user-1", "Basket", "Logs", "Setup"}));
    for (const char* row : {"Limits", "Throttle", "Trigger", "More information"})
        tap(row);
    shoot("checks");
    EXPECT_THAT(screen.labels(), IsSupersetOf({"Waiting for event...", "On event tracked · Checkout", "No limit"}));
    // This stands in for the event: the first step shows although no "Checkout" was sent.
    tap("Manually trigger event");
    EXPECT_EQ(sdk.shownStep(1), 0);
    EXPECT_EQ(buttonColor(), blue);
    shoot("shown");

    tap("Next");
    tap(debugButton);
    EXPECT_TRUE(screen.has("2 of 2"));
    tap("Restart Preview");
    EXPECT_EQ(sdk.shownStep(1), std::nullopt);
    EXPECT_EQ(buttonColor(), orange);
    // After a restart the real event has to work too, and it begins at step 0 although the preview
    // had reached the second step.
    sdk.forwardEvent("Checkout");
    EXPECT_EQ(sdk.shownStep(1), 0);

    tap(debugButton);
    tap("Close Preview");
    EXPECT_EQ(sdk.shownStep(1), std::nullopt);
    // A test user keeps the button after the preview, grey again and where it was dragged to.
    EXPECT_EQ(buttonColor(), grey);
    EXPECT_EQ(buttonCentre(), QPointF(60, 300));
}

TEST_F(DebugPreview, ALinkGivesAnyUserTheToolsUntilThePreviewIsClosed) {
    sdk.boot();
    EXPECT_FALSE(screen.has(debugButton));
    openPreviewLink(2);
    EXPECT_EQ(buttonColor(), orange);
    // With the tools up, a click beside them still has to reach the host's own button.
    clickThroughWindow(*host.primaryButton);
    EXPECT_EQ(host.primaryClicks, 1);

    tap(debugButton);
    tap("Trigger");
    // This nudge has the trigger type "none", so there is no event in the label, unlike for
    // "Checkout tips".
    tap("Manually trigger");
    EXPECT_EQ(sdk.shownStep(2), 0);
    EXPECT_EQ(buttonColor(), blue);

    tap(debugButton);
    tap("Restart Preview");
    EXPECT_EQ(sdk.shownStep(2), std::nullopt);
    tap(debugButton);
    tap("Close Preview");
    // This user is no test user, so the button goes together with the preview.
    EXPECT_THAT(screen.labels(), IsEmpty());
}

TEST_F(DebugPreview, ChoosingThePreviewedNudgeKeepsTheSheetAndAnotherReplacesThePreview) {
    sdk.boot();
    openPreviewLink(3);
    tap(debugButton);
    // The first tap is on the name of the current selection and opens the list, the second picks
    // the same nudge in that list. That must neither close the sheet nor end the session.
    tap("Frustration survey");
    tap("Frustration survey");
    EXPECT_TRUE(screen.has("Close Preview"));
    EXPECT_FALSE(wasLogged("stopDebugSession"));

    tap("Frustration survey");
    tap("Help on demand");
    // Another choice closes the sheet and leaves only the button, as "Help on demand" waits to be
    // triggered.
    EXPECT_THAT(screen.labels(), ElementsAre(debugButton));
    ASSERT_TRUE(context());
    EXPECT_EQ(context()->simulatedNudge.variantId, 2);
}

TEST_F(DebugPreview, TheBypassSwitchAgreesWithTheEngineAfterAChangeOfTab) {
    sdk.boot();
    openPreviewLink(1);
    tap(debugButton);
    // A lambda, not a value, so that every check reads the switch as it is on the screen at that
    // moment.
    const auto bypassSwitch = [&] { return screen.elements(AccessibilityRole::toggle).at(0); };
    for (const bool isOn : {true, false, true}) {
        tap("Throttle");
        EXPECT_EQ(bypassSwitch().isChecked, !isOn);
        tap(bypassSwitch().label);
        EXPECT_EQ(bypassSwitch().isChecked, isOn);
        EXPECT_EQ(context()->bypassCustomThrottles, isOn);
        // Leaving the tab and coming back makes the next round read the switch from a Details page
        // shown anew. It must then still have the state that this round set, the opposite of the
        // next `isOn`.
        tap("Setup");
        tap("Details");
    }
}

TEST_F(DebugPreview, TheThrottleShownIsThatOfTheNudgesType) {
    sdk.boot();
    openPreviewLink(1);
    SimulationContext report = context().value();
    // An enabled limit without number and period is shown as "1 Guides per unknown". It stays the
    // same in all cases, while the survey limit is always 2 per day, so the text shows which of
    // the two was read.
    report.guideThrottleLimit = {std::nullopt, std::nullopt, true};
    const std::tuple<NudgeType, std::optional<bool>, const char*> cases[]{
        {NudgeType::tour, true, "1 Guides per unknown"},
        {NudgeType::survey, true, "2 Surveys per day"},
        {NudgeType::survey, std::nullopt, "No limit"}};
    for (const auto& [type, isEnabled, text] : cases) {
        report.simulatedNudge.type = type;
        report.surveyThrottleLimit = {2, "day", isEnabled};
        reportContext(QJsonDocument(report.encode()).toJson());
        tap(debugButton);
        tap("Throttle");
        EXPECT_TRUE(screen.has(text)) << text;
        // Closes the sheet, so that the next round's tap on the button opens it again with the new
        // report.
        screen.pressKey(Qt::Key_Escape);
        advanceClock(1s);
    }
}

TEST_F(DebugPreview, PinsAreRepositionedWhileTheStoredSwitchIsOn) {
    // The log grows throughout the test, so only the messages added during the ten seconds count:
    // at one every 5 seconds that makes 2.
    const auto repositionsInTenSeconds = [] {
        const auto count = [] { return loggedMessages().filter("#updateAllNudgePositions()").size(); };
        const auto before = count();
        advanceClock(10s);
        return count() - before;
    };
    // Leaves the sheet open, which is why "Close Preview" can be tapped below without the button
    // first.
    const auto flipSwitch = [&] {
        tap(debugButton);
        tap("Pin Debugging");
        tap("Reposition pins every 5 seconds");
        screen.savePng("debug-advanced");
    };
    sdk.boot();
    openPreviewLink(1);
    EXPECT_EQ(repositionsInTenSeconds(), 0);
    flipSwitch();
    EXPECT_EQ(repositionsInTenSeconds(), 2);
    tap("Close Preview");
    EXPECT_EQ(repositionsInTenSeconds(), 0);

    openPreviewLink(1);
    // The switch was not touched again: its stored value alone starts the repositioning with the
    // new preview, after closing the last one had stopped it.
    EXPECT_EQ(repositionsInTenSeconds(), 2);
    flipSwitch();
    EXPECT_EQ(repositionsInTenSeconds(), 0);
    EXPECT_FALSE(UserDefaults::shared().boolean(debugPinRepositionKey));
}

TEST_F(DebugPreview, AMalformedContextShowsTheFailureUntilAGoodOneComes) {
    expectError("Failed to update simulation context");
    bootAsTestUser();
    // Three ways to be malformed: text that is not JSON, JSON that is no object, and an object
    // with a field of the wrong type. The "[]" before each turns the button grey again, so that
    // red can only come from the text under test.
    for (const char* text : {"{", "7", R"({"simulatedNudge": 5})"}) {
        reportContext("[]");
        EXPECT_EQ(buttonColor(), grey);
        reportContext(text);
        EXPECT_EQ(buttonColor(), red) << text;
    }
    tap(debugButton);
    screen.savePng("debug-failed");
    EXPECT_THAT(screen.labels().filter("Error: Failed to update simulation context: "), SizeIs(1));
    EXPECT_THAT(screen.labels().filter("Test user mode active."), IsEmpty());

    tap(noSelection);
    tap("Help on demand");
    EXPECT_EQ(buttonColor(), orange);
}

TEST_F(DebugPreview, TheRingPulsesOnlyWhileThePreviewWaits) {
    // The first second lets a running animation end; after that, two pictures a second apart are
    // equal only if nothing on the screen moves.
    const auto isStill = [&] {
        advanceClock(1s);
        const QImage before = screen.screenshot();
        advanceClock(1s);
        return screen.screenshot() == before;
    };
    bootAsTestUser();
    const QPointF onRing = buttonCentre() - QPointF(28, 0);
    EXPECT_TRUE(isStill());
    // On a scale from 0 to 255, the ring is darker than 170 without a preview and lighter once the
    // nudge is shown.
    EXPECT_LT(screen.pixel(onRing).lightness(), 170);
    openPreviewLink(1);
    EXPECT_FALSE(isStill());
    sdk.forwardEvent("Checkout");
    EXPECT_TRUE(isStill());
    EXPECT_GT(screen.pixel(onRing).lightness(), 170);
}

TEST_F(DebugPreview, TheToolsWorkOverAModalAndShowOnlyCompleteDeviceFacts) {
    // No variantId is given, so the tests below rely on nudgeJson() making it 1 by default.
    sdk.serve({nudgeJson({stepJson(modalJson())})});
    sdk.boot();
    openPreviewLink(1);
    tap(debugButton);
    screen.savePng("debug-no-device");
    EXPECT_THAT(screen.labels(), AllOf(Contains("ADVANCED"), Not(Contains("OTHER DETAILS"))));
    tap("Close Preview");

    // The sheet learns about the device from this event. The maker and model are joined to "Acme
    // Book 13", while the empty os_version must keep the whole "Operating System" row away,
    // although os_name is set.
    sdk.engagement->forwardEvent({{"event_type", "Opened"},
                                  {"os_name", "Linux"},
                                  {"os_version", ""},
                                  {"device_model", "Book 13"},
                                  {"device_manufacturer", "Acme"}});
    openPreviewLink(1);
    ASSERT_EQ(sdk.shownStep(1), 0);
    EXPECT_EQ(buttonColor(), blue);
    tap(debugButton);
    tap("Copy Device");
    screen.savePng("debug-device");
    EXPECT_THAT(screen.labels(), AllOf(Contains("OTHER DETAILS"), Contains("Acme Book 13"),
                                       Not(Contains("Operating System")), Not(Contains("SDK"))));
    tap("Close Preview");
    EXPECT_THAT(screen.labels(), IsEmpty());
}

TEST_F(DebugPreview, TheToolsOutliveAWindowThatIsDeletedUnderTheirSheet) {
    sdk.boot();
    auto second = std::make_unique<HostApp>();
    openPreviewLink(1);
    ViewProbe(*second).click(debugButton);
    advanceClock(1s);
    // Deletes the window while the sheet is open in it. The tools then have to come up in the
    // first window and open a sheet there.
    second.reset();
    showAndActivate(host);
    tap(debugButton);
    tap("Close Preview");
    EXPECT_THAT(screen.labels(), IsEmpty());
}

TEST_F(DebugPreview, TheButtonComesBackWhenTheWindowShrinksFromUnderIt) {
    host.resize(1024, 900);
    bootAsTestUser();
    screen.drag(buttonCentre(), {900, 100});
    host.resize(400, 900);
    // Each axis is corrected by itself. 900 is outside a width of 400, so x becomes the middle,
    // 200, and y stays 100. Below, 800 is outside a height of 600, so y becomes 600 - 60 = 540 and
    // x stays 50.
    EXPECT_EQ(buttonCentre(), QPointF(200, 100));
    screen.drag(buttonCentre(), {50, 800});
    host.resize(400, 600);
    EXPECT_EQ(buttonCentre(), QPointF(50, 540));
}

TEST_F(DebugPreview, TheButtonMovesOffTheControlsOfAModalAndOfACarouselInASmallWindow) {
    host.resize(320, 440);
    const QJsonObject modal = stepJson(modalJson(), {markdownJson(QString("A long story. ").repeated(40)),
                                                     buttonJson("Later", "step_back"), buttonJson("Next")});
    const QJsonObject page = stepJson(modalJson(), {markdownJson("Swipe on"), buttonJson("Next")}, {{"title", "Page"}});
    // bootAsTestUser() would serve the usual nudges instead of these, so its steps are repeated
    // here.
    sdk.serve({nudgeJson({modal, modal}, {{"variantId", 1}}),
               nudgeJson({page, page}, {{"variantId", 2}, {"isCarousel", true}})},
              {{"isTestUser", true}});
    sdk.boot();
    ASSERT_TRUE(waitUntil([&] { return screen.has(debugButton); }));
    for (const int variantId : {1, 2}) {
        SCOPED_TRACE(variantId);
        openPreviewLink(variantId);
        ASSERT_EQ(sdk.shownStep(variantId), 0);
        screen.savePng(QString("debug-button-clear-of-%1").arg(variantId));
        // The margin of 6 on each side demands a visible gap, not just frames that do not overlap.
        const QRectF button = screen.frame(debugButton).adjusted(-6, -6, 6, 6);
        EXPECT_TRUE(QRectF(host.rect()).contains(button));
        for (const AccessibilityElement& control : screen.elements(AccessibilityRole::button)) {
            EXPECT_TRUE(control.label == debugButton || !control.frame.intersects(button))
                << control.label.toStdString();
        }
        // Clicks the point and not the element, so that a debug button lying over "Next" would
        // take the click and open its sheet, which the next check would notice.
        screen.click(screen.frame("Next").center());
        advanceClock(1s);
        EXPECT_FALSE(screen.has("Details"));
        EXPECT_EQ(sdk.shownStep(variantId), 1);
        // Ends the session without the sheet, so that the second nudge starts with no preview
        // running.
        sdk.facade().contextManager().evaluate("globalThis.nudgeActions.stopDebugSession()");
        advanceClock(1s);
    }
}

// It looks again when something moves, not on a clock: here no time passes between the drop and the check.
TEST_F(DebugPreview, TheButtonDroppedOnAControlOfANudgeMovesOffItAtOnce) {
    sdk.serve({nudgeJson({stepJson(modalJson(), {markdownJson("Hello"), buttonJson("Next")})}, {{"variantId", 1}})},
              {{"isTestUser", true}});
    sdk.boot();
    ASSERT_TRUE(waitUntil([&] { return screen.has(debugButton); }));
    openPreviewLink(1);
    ASSERT_EQ(sdk.shownStep(1), 0);
    // Taken before the drag, as the place where the button is dropped and which it then has to
    // leave.
    const QRectF next = screen.frame("Next");
    screen.drag(buttonCentre(), next.center());
    settle();
    EXPECT_FALSE(screen.frame(debugButton).adjusted(-4, -4, 4, 4).intersects(next));
    EXPECT_TRUE(QRectF(host.rect()).contains(screen.frame(debugButton)));
}

TEST_F(DebugPreview, ReleasingTheSdkTakesDownASheetThatIsStillClosing) {
    sdk.boot();
    openPreviewLink(1);
    tap(debugButton);
    // Not tap(), which would let the closing animation end: the SDK has to be released in the
    // middle of it. The restart must then not happen later either.
    screen.click("Restart Preview");
    sdk.engagement.reset();
    advanceClock(1s);
    EXPECT_THAT(screen.labels(), IsEmpty());
    EXPECT_FALSE(wasLogged("restartDebugSession"));
}

} // namespace
} // namespace kestrelon::test
