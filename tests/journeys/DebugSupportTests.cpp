// A test user reads the logs and the setup and reports a bug, with the shipped engine and real input events.

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/OpenedUrls.h"
#include "harness/SdkFixture.h"
#include "harness/StandInMailClient.h"
#include "harness/ViewHarness.h"
#include "platform/BuildSettings.h"
#include "support/DebugLogs.h"
#include "ui/ViewNode.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace testing;

namespace kestrelon::test {
namespace {

// These strings must match the accessibility names in the debug menu word for word, as the probe
// looks elements up by them.
constexpr char debugButton[] = "Debug menu";
constexpr char bugReportRow[] = "File Bug Report, Report issues with the SDK";
constexpr char flowIn[] = "Events flowing into Lumivo SDK";
constexpr char flowOut[] = "Events flowing out of Lumivo SDK";

// A nudge of one step that any "Checkout" event triggers, as it has no conditions. The bug
// report's snapshot repeats its title and its "Step: 1 of 1", so a change here needs a change
// there.
QJsonObject checkoutTips() {
    const QJsonValue trigger = json(R"({"conditions": [], "type": "analytics_event", "data": {"event": "Checkout"}})");
    return nudgeJson({stepJson(popoverJson("top-center"))}, {{"title", "Checkout tips"}, {"triggerConfig", trigger}});
}

class DebugSupport : public Test {
protected:
    // Needs a booted SDK, so tests call it after sdk.boot() or sdk.waitUntilBooted(). The "Basket"
    // screen named here comes back in the bug report's snapshot.
    void startPreview() {
        EXPECT_TRUE(sdk.engagement->handleUrl(QUrl("ksn-app://qv/preview/1")));
        advanceClock(1s);
        sdk.engagement->screen("Basket");
        settle();
    }

    // Lets the animation that each click starts come to its end.
    void tap(const QStringList& names) const {
        for (const QString& name : names) {
            screen.click(name);
            advanceClock(1s);
        }
    }

    // Boots the SDK by itself. A test that needs another log level or SDK object has to take these
    // steps one by one instead.
    void openForm() {
        sdk.boot();
        startPreview();
        tap({debugButton, "Support", bugReportRow});
    }

    // Types texts[0] into the first field, texts[1] into the second and so on; later fields stay
    // as they are. Nothing is cleared first, so an empty text only moves the focus. There must be
    // no more texts than fields.
    void fillIn(const QStringList& texts) const {
        for (qsizetype index = 0; index < texts.size(); ++index) {
            const AccessibilityElement editor = screen.elements(AccessibilityRole::textField).at(index);
            editor.node->scrollIntoView(editor.node->frame());
            // The field is looked up again because scrolling may have moved it, which leaves the
            // first element's frame out of date.
            screen.click(screen.elements(AccessibilityRole::textField).at(index).frame.center());
            screen.type(texts[index]);
        }
    }

    // Gives the raw contents in field order, blanks and line breaks included, so that tests can
    // tell the typed text from the trimmed text in the mail.
    QStringList typedTexts() const {
        QStringList texts;
        for (const AccessibilityElement& editor : screen.elements(AccessibilityRole::textField))
            texts.append(editor.value);
        return texts;
    }

    // The assertion leaves only this helper. If the alert never comes, the calling test still runs
    // on.
    void sendExpecting(const QString& alert) const {
        screen.click("Send");
        ASSERT_TRUE(waitUntil([&] { return screen.has(alert); }));
        advanceClock(1s);
    }

    void swipeSheetDown() const {
        screen.drag({195, 40}, {195, 500});
        advanceClock(1s);
    }

    // Replaces the fixture's SDK object, so call it before sdk.boot(); otherwise the boot goes to
    // the object that is thrown away here.
    void useDebugLevel() {
        KestrelonInitOptions options = sdk.options();
        options.logLevel = KestrelonLogLevel::debug;
        sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, options, 10s);
    }

    // The order matters: members are destroyed from last to first, so the probe and the SDK go
    // before the window they work on.
    HostApp host;
    SdkFixture sdk{{checkoutTips()}};
    ViewProbe screen{host};
};

class DebugSupportAtSize : public DebugSupport, public WithParamInterface<QSize> {
protected:
    void SetUp() override { host.resize(GetParam()); }
    // Only the width goes into the name, as in "debug-logs-390". Sizes that share a width would
    // share a picture name.
    void shoot(const QString& page) const { screen.savePng(QString("debug-%1-%2").arg(page).arg(GetParam().width())); }
};

INSTANTIATE_TEST_SUITE_P(PhoneTabletAndLandscape, DebugSupportAtSize,
                         Values(QSize(390, 844), QSize(1024, 768), QSize(844, 390)));

TEST_P(DebugSupportAtSize, TheLogsTabIsLiveAndItsSwitchSurvivesARestart) {
    useDebugLevel();
    sdk.boot();
    startPreview();
    tap({debugButton, "Logs", "General Logs"});
    // The note is 300 characters long, enough for the log entry to be cut and offer "Show more".
    sdk.forwardEvent("Added to basket", {{"note", QString("long ").repeated(60)}});
    const QStringList labels = screen.labels();
    EXPECT_THAT(labels.filter("Added to basket"), Not(IsEmpty()));
    EXPECT_THAT(labels, Contains("Show more"));
    shoot("logs");

    tap({"Show errors only"});
    expectError("The basket could not be saved");
    logger()->warn("The basket is nearly full");
    logger()->error("The basket could not be saved, since the server answered with status 503");
    // The switch hides the basket event but lets warnings through along with errors.
    EXPECT_THAT(screen.labels().filter("Added to basket"), IsEmpty());
    EXPECT_THAT(screen.labels(), IsSupersetOf({"Error", "Warning", "The basket is nearly full"}));
    shoot("logs-errors");
    // A new process has none of this one's memory, so the switch can be on there only if it was
    // stored. The test is named by a string, which a rename has to follow.
    EXPECT_TRUE(passesInNewProcess("DebugSupport.DISABLED_ErrorsOnlyIsOn"));
}

// The prefix keeps this out of ordinary runs, where nothing has turned the switch on beforehand.
// It only reads the state that the logs test leaves behind.
TEST_F(DebugSupport, DISABLED_ErrorsOnlyIsOn) {
    sdk.boot();
    startPreview();
    tap({debugButton, "Logs", "General Logs"});
    EXPECT_EQ(screen.find("Show errors only").isChecked, true);
}

TEST_P(DebugSupportAtSize, TheSetupTabShowsTheRealConfigurationUserAndEventFlow) {
    sdk.boot("ann", {{"plan", "pro"}, {"age", 42}, {"beta", true}, {"tags", QStringList{"a", "b"}}});
    startPreview();
    tap({debugButton, "Setup", "Configuration", "Properties"});
    EXPECT_THAT(screen.labels(), IsSupersetOf({"3.13.0", "Standalone", "1 custom", "ann", "4 properties", "42"}));
    EXPECT_TRUE(screen.has(sdk.server.origin()));
    EXPECT_EQ(screen.find(flowIn).value, "Not connected");
    EXPECT_EQ(screen.find(flowOut).value, "Not connected");
    shoot("setup");
    tap({"Copy Properties"});
    // The copy is sorted by key, not in the order given to boot, and the list is written as
    // compact JSON.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "age: 42\nbeta: true\nplan: pro\ntags: [\"a\",\"b\"]");

    sdk.forwardEvent("Added to basket");
    // Leaves the tab and comes back, so this checks the value on a fresh opening and not an update
    // while the row is in view.
    tap({"Logs", "Setup"});
    EXPECT_EQ(screen.find(flowIn).value, "Connected");
}

TEST_F(DebugSupport, AsAPluginTheSetupTabShowsEventsFlowingBothWays) {
    const auto analytics = AnalyticsClient::make(SdkFixture::apiKey);
    analytics->setUserId("ann");
    analytics->add(KestrelonEngagementPluginFactory::make(sdk.options()));
    ASSERT_TRUE(waitUntil([&] { return engagement(*analytics) != nullptr; }));
    // From here on the fixture's helpers, such as startPreview, work on the SDK that the plug-in
    // made.
    sdk.engagement = std::dynamic_pointer_cast<KestrelonEngagement>(engagement(*analytics));
    sdk.waitUntilBooted();
    // The event goes into the SDK and opens the checkout tips. Both flow rows are read only after
    // that step is shown.
    analytics->track("Checkout");
    ASSERT_TRUE(waitUntil([&] { return sdk.shownStep(1).has_value(); }));
    startPreview();
    tap({debugButton, "Setup"});
    screen.savePng("debug-setup-plugin");
    EXPECT_TRUE(screen.has("Plugin"));
    EXPECT_EQ(screen.find(flowIn).value, "Connected");
    EXPECT_EQ(screen.find(flowOut).value, "Connected");
}

TEST_P(DebugSupportAtSize, ABugReportReachesTheMailClientWithItsSnapshot) {
    const StandInMailClient client;
    const OpenedUrls opened;
    sdk.boot();
    startPreview();
    tap({debugButton, "Support"});
    shoot("support");
    const QString overview = buildSettings().docsUrl + "/overview";
    // With no matching label, value(0) gives an empty name instead of reading past the end of the
    // list.
    tap({screen.labels().filter("Lumivo Overview").value(0)});
    EXPECT_THAT(opened.urls(), ElementsAre(QUrl(overview)));
    tap({bugReportRow});
    shoot("report-empty");

    // The third text is only blanks, which does not count as an answer, so "Send" stays disabled.
    // The focus stays in that field, and the next typing makes it " \nNöthing".
    fillIn({"\nOpen\nPay $(id) ", "A tip", " \n"});
    EXPECT_FALSE(screen.find("Send").isEnabled);
    screen.type("Nöthing");
    shoot("report");
    // Drops what the monitors have noted so far.
    setDebugLogsCapturing(false);
    setDebugLogsCapturing(true);
    logger()->warn("The basket is nearly full");
    // Read before sendExpecting moves the clock on, as the snapshot shows when the line was logged
    // and not when the mail was sent.
    const QString time = Clock::currentDate().toString("HH:mm:ss");
    sendExpecting("Mail Has Your Draft");
    shoot("report-sent");
    EXPECT_EQ(client.link().path(), buildSettings().bugReportRecipient);
    EXPECT_EQ(client.valueOf("--subject"), "Lumivo - iOS Debug Bug Report");
    // Each answer is trimmed at its ends only: "\nOpen\nPay $(id) " becomes "Open\nPay $(id)",
    // with the inner line break kept and just the first line indented. The $(id) arrives as typed,
    // so no shell has expanded it.
    EXPECT_EQ(client.body(), "  Steps to Reproduce:\n  Open\nPay $(id)\n\n  ----------\n\n"
                             "  Expected Results:\n  A tip\n\n  ----------\n\n  Actual Results:\n  Nöthing");
    EXPECT_EQ(QFileInfo(client.valueOf("--attach")).fileName(), "bug-report-snapshot.txt");
    EXPECT_EQ(client.attachment(),
              "Guide / Survey:\n* Title: Checkout tips\n* Variant ID: 1\n* Project API Key: ********-key\n\n"
              "Details:\n* Step: 1 of 1\n* User: user-1\n* Screen: Basket\n\n"
              "Setup:\n* Engagement SDK: v3.13.0\n* User Device Properties:\n    (none)\n\n"
              "----------\nView Hierarchy Updates\n----------\n\nNo logs to show.\n\n"
              "----------\nAnalytics SDK calls\n----------\n\nNo logs to show.\n\n"
              "----------\nGeneral Logs\n----------\n\n" +
                  time + "\n[Warning] The basket is nearly full");

    tap({"Keep Editing"});
    EXPECT_THAT(typedTexts(), ElementsAre("\nOpen\nPay $(id) ", "A tip", " \nNöthing"));
    sendExpecting("Mail Has Your Draft");
    tap({"Close"});
    EXPECT_FALSE(screen.has("Report a Bug"));
    EXPECT_FALSE(screen.has("Details"));
}

TEST_F(DebugSupport, AMailThatFailsOrHasNoClientSaysSoAndKeepsTheText) {
    const StandInMailClient client("exit 4");
    openForm();
    fillIn({"a", "b", "c"});
    sendExpecting("Mail Not Available");
    tap({"OK"});
    // That the file exists proves the client was started and failed by its exit code. Removing it
    // lets the check below show that the second attempt starts no client.
    EXPECT_TRUE(QFile::remove(client.path("arguments")));

    // This file names the default applications, so without it no mail client is found.
    QFile::remove(client.path("mimeapps.list"));
    sendExpecting("Mail Not Available");
    tap({"OK"});
    EXPECT_THAT(client.arguments(), IsEmpty());
    EXPECT_THAT(typedTexts(), ElementsAre("a", "b", "c"));
}

TEST_F(DebugSupport, TypedTextIsLostOnlyAfterAQuestion) {
    openForm();
    // Blanks alone are not worth a question: "Back" leaves the form at once.
    fillIn({"  "});
    tap({"Back"});
    EXPECT_FALSE(screen.has("Report a Bug"));

    tap({bugReportRow});
    fillIn({"a"});
    // "Back", the swipe and Escape each bring up the question, and "Cancel" keeps the form with
    // its "a" every time.
    tap({"Back", "Cancel"});
    swipeSheetDown();
    tap({"Cancel"});
    fillIn({""});
    tap({"List the actions you took."});
    screen.pressKey(Qt::Key_Escape);
    advanceClock(1s);
    tap({"Cancel"});
    EXPECT_THAT(typedTexts(), ElementsAre("a", "", ""));
    tap({"Back", "Close"});
    EXPECT_TRUE(screen.has("RESOURCES"));

    // No typed text is left after "Close", so the same swipe now closes the sheet without a
    // question.
    swipeSheetDown();
    EXPECT_FALSE(screen.has("RESOURCES"));
}

TEST_F(DebugSupport, OnlyTheHostsOwnWindowsAreLoggedAsItsViewHierarchy) {
    const auto messages = [] {
        QStringList all;
        for (const auto& entry : ViewHierarchyLogsBuffer::shared().entries.get())
            all << entry.message;
        return all;
    };
    openForm();
    fillIn({"a"});
    tap({"Back"});
    // Makes sure that the question was really on the screen, or the empty result below would prove
    // little.
    ASSERT_TRUE(screen.has("Cancel"));
    tap({"Cancel", "Back", "Close"});
    // The messages write class names with only the first letter in upper case. The filter minds
    // case, so "UIWindow" would match nothing and always pass.
    EXPECT_THAT(messages().filter("Uiwindow"), IsEmpty());

    // The counterpart: a dialog of the host is logged, so the list above was not empty because
    // logging was off.
    host.openDialog();
    settle();
    EXPECT_THAT(messages(), Contains("View hierarchy updated: Qdialog"));
}

TEST_F(DebugSupport, TheApiKeyIsInNoLogLineAndNoAttachmentEvenAtDebugLevel) {
    const StandInMailClient client;
    allowError("");
    useDebugLevel();
    sdk.boot();
    startPreview();
    const auto analytics = AnalyticsClient::make(SdkFixture::apiKey);
    analytics->add(sdk.engagement->getPlugin());
    analytics->track("Checkout");
    settle();
    // The key travels with each request, whether that succeeds or not.
    for (const int status : {200, 401}) {
        // Counted before the refresh, so that the wait ends with the new request and not with an
        // earlier one.
        const qsizetype sent = sdk.server.requests(SdkFixture::nudgesPath).size();
        sdk.server.respond(SdkFixture::nudgesPath, {.status = status, .body = "malformed"});
        sdk.engagement->refresh();
        ASSERT_TRUE(waitUntil([&] { return sdk.server.requests(SdkFixture::nudgesPath).size() > sent; }));
        advanceClock(1s);
    }
    tap({debugButton, "Support", bugReportRow});
    fillIn({"a", "b", "c"});
    sendExpecting("Mail Has Your Draft");
    // The first two conditions show that debug lines and the tracked call are in the attachment,
    // which gives the missing key its meaning.
    EXPECT_THAT(client.attachment().toStdString(),
                AllOf(HasSubstr("[Debug] KestrelonEngagement.sdk#refresh"), HasSubstr("event(\"Checkout\""),
                      Not(HasSubstr(SdkFixture::apiKey))));

    // The other ways to come by an SDK: as a plug-in, without a server, and as the stub.
    sdk.engagement->shutdown();
    sdk.engagement.reset();
    AnalyticsClient::make(SdkFixture::apiKey)->add(KestrelonEngagementPluginFactory::make(sdk.options()));
    KestrelonEngagementFactory::make(SdkFixture::apiKey, {{.serverUrl = LoopbackServer::deadOrigin()}})->boot("ann");
    // The setup tab shows version 3.13.0, which is below this minimum, so the next SDK made comes
    // as the stub.
    sdk.server.respond("/sdk/v1/init_config", {.body = R"({"minimumSDKVersion": "99.0.0"})"});
    KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options(), 10s)->boot("ann");
    settle();
    // The masked form must have been logged, which shows that lines about the key were written at
    // all.
    EXPECT_TRUE(wasLogged("********-key"));
    EXPECT_THAT(loggedMessages().filter(SdkFixture::apiKey), IsEmpty());
}

} // namespace
} // namespace kestrelon::test
