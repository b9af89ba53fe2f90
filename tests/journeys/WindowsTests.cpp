// A desktop app is many windows: nudges and tools go where the user can reach them, and the focus stays the user's.

#include "Journey.h"

#include "debug/ToastManager.h"
#include "platform/BuildSettings.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"
#include "targeting/ElementSelectorService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWizard>

namespace kestrelon::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Probes find our controls by these accessible names and texts, so they must agree with the tools
// to the letter.
constexpr char debugButton[] = "Debug menu";
constexpr char camera[] = "Capture Screen";
constexpr char uploadPath[] = "/a/upload-mobile-screenshot/";
constexpr char uploaded[] = "Screenshot captured successfully! Continue to selecting on the dashboard.";

// A small dialog of the host with a field and a button, as a "New form" dialog is.
QDialog* makeDialog(QWidget* parent, const QString& prefix = "dialog") {
    // The prefix names the dialog and its two children: "finder" gives "finderField" and
    // "finderButton", which pins and findChild look up. The parent owns the dialog, so tests need
    // not delete it.
    auto* dialog = named<QDialog>(prefix, parent);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(named<QLineEdit>(prefix + "Field"));
    layout->addWidget(named<QPushButton>(prefix + "Button", "Create"));
    dialog->resize(360, 480);
    return dialog;
}

// Connects the selector to a dashboard on this machine and answers which window holds a nudge.
// Tests boot the engine themselves, since some need a dialog open before it starts.
class Windows : public Journey {
protected:
    Windows() {
        // The same origin goes into the link of openSelector, so the two must agree. The server is
        // a member and is therefore already built when this body runs.
        buildSettings().trustedOrigins = {dashboard.origin()};
        dashboard.respond(uploadPath, {});
    }

    // Toasts belong to the process, so none may be left for the next test.
    ~Windows() override { advanceClock(5s); }

    // Gives null both when the variant has no controller and when its controller has no view yet.
    // Tests read null as "not on screen in any window", as for a modal that waits for room.
    QWidget* windowOfVariant(qint64 variantId) const {
        const NudgeViewController* controller = sdk.windowManager().nudgeViewController(variantId);
        return controller && controller->view() ? windowOf(controller->view()) : nullptr;
    }

    // Brings up the camera button and no more. The capture begins when a test clicks that button,
    // in whichever window it lies by then.
    void openSelector() const {
        QUrl link("ksn-app://qv/element-selector");
        link.setQuery(QUrlQuery{{"uuid", "capture-1"}, {"origin", dashboard.origin()}});
        EXPECT_TRUE(sdk.engagement->handleUrl(link));
        settle();
    }

    // Waits for the capture's answer, which its toast follows, and gives the uploaded views, which begin at `window`.
    QWidgetList viewsUploadedFrom(const ViewProbe& in, const QWidget* window) const {
        // The camera leaves when the capture is done, and the toast comes a little later, hence
        // the extra half second before the check.
        EXPECT_TRUE(waitUntil([&] { return !in.has(camera); }));
        advanceClock(500ms);
        EXPECT_TRUE(in.has(uploaded));
        const QWidgetList views = uploadedViews();
        EXPECT_TRUE(!views.isEmpty() && views.first() == window) << "The capture does not begin at the window";
        return views;
    }

    // The paths of the uploaded elements, each of which must resolve again to the view at its place.
    QWidgetList uploadedViews() const {
        // Reads the last upload and stays empty when there was none, so callers check for that
        // before they take the first view. A path that leads nowhere fails the test and is still
        // added as null, which keeps the list in step with the uploaded elements.
        QWidgetList views;
        const auto requests = dashboard.requests(uploadPath);
        if (requests.isEmpty())
            return views;
        for (const QJsonValue& element : json(requests.last().form["elements"].content).toArray()) {
            QWidget* view = ElementSelectorService::viewForPath(element["viewPathIdentifier"].toString());
            EXPECT_TRUE(view) << element["viewPathIdentifier"].toString().toStdString();
            const QJsonValue at = element["position"];
            if (view) {
                // The uploaded position is in the window's coordinates, as frameInWindow is. A
                // path that resolved to a similar widget elsewhere would be caught by its frame.
                EXPECT_EQ(frameInWindow(view),
                          QRect(at["left"].toInt(), at["top"].toInt(), at["width"].toInt(), at["height"].toInt()));
            }
            views << view;
        }
        return views;
    }

    // Destroyed after the destructor's body has run, so the server still answers while the clock
    // moves on there.
    LoopbackServer dashboard;
};

// Under a real display, what the window system shows of the window: its own pixels, ours among them.
void saveScreenGrab(QWidget& window, const QString& name) {
    // Does nothing unless the folder is set and Qt runs on xcb, since other platforms here may
    // have no window system to take a picture from.
    const QString folder = qEnvironmentVariable("KESTRELON_SHOTS");
    if (!folder.isEmpty() && QGuiApplication::platformName() == "xcb")
        window.screen()->grabWindow(window.winId()).save(QDir(folder).filePath(name + "-screen.png"));
}

// Label and value must belong to the same element, so the text counts only as the content of the
// answer field and not when it stands elsewhere in the window.
bool showsAnswer(const ViewProbe& probe, const QString& text) {
    return std::ranges::any_of(probe.elements(), [&](const AccessibilityElement& element) {
        return element.label == "Your answer" && element.value == text;
    });
}

// Runs `whileOpen` inside the dialog's own event loop, which a timer starts as a host's slot would, and closes the
// dialog afterwards unless `whileOpen` has.
void execDialog(QDialog& dialog, const std::function<void()>& whileOpen) {
    bool hasReturned = false;
    // The inner timer is queued before exec() blocks, so it fires inside the dialog's own loop.
    // Queued after exec(), it would not run until the dialog had closed. The dialog is the context
    // of both timers, which drops them if it is deleted.
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // Focus and keys go to the active window, so the body must not run before the dialog
            // is that window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            settle();
            whileOpen();
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
        hasReturned = true;
    });
    // Waiting keeps the outer event loop turning, which is what starts the first timer. The flag
    // is captured by reference, so this function has to wait for exec() to return before it gives
    // up its frame.
    EXPECT_TRUE(waitUntil([&] { return hasReturned; }));
    settle();
}

// A nudge that the engine shows when it is asked to, one step known by its title.
QJsonObject onDemand(int id, const QJsonObject& step) {
    // The trigger "none" keeps the nudge back until a test calls show with the id as text, so a
    // test decides in which window and at what moment it first appears.
    return nudgeJson(
        {step}, {{"variantId", id}, {"flagKey", QString::number(id)}, {"triggerConfig", json(R"({"type": "none"})")}});
}

// The question that an app asks before it quits: application-modal, with Yes as its default button.
void askToQuit(QMessageBox& box) {
    // With Yes as the default button, a Return that reaches the box accepts it, which is how a
    // test tells whether the box or a nudge got the key.
    box.setIcon(QMessageBox::Question);
    box.setText("Quit?");
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
}

// The frame is in the window's own coordinates, so the window is a rectangle at 0, 0. A frame that
// touches an edge still counts as inside.
bool liesInside(const QRectF& inner, QSize window) {
    return QRectF(QPointF(), window).contains(inner);
}

// The host's own dialogs come first

TEST_F(Windows, AHostsQuestionOverAModalNudgeLiesAboveItTakesItsReturnAndTheNudgeWaitsAsItWas) {
    // The survey is left half answered on purpose. Its text, its caret and its focus all have to
    // outlast the host's question.
    start({step("Tour", modalJson(), {markdownJson("Take the tour"), shortTextJson("why"), buttonJson("Next")}),
           step("Thanks", bannerJson("bottom"), {markdownJson("Noted")})});
    // The preview link brings the debug button, so that the test can follow a tool as well as a
    // nudge from window to window.
    EXPECT_TRUE(sdk.engagement->handleUrl(QUrl("ksn-app://qv/preview/1")));
    advanceClock(1s);
    screen.click("Your answer");
    screen.type("Slow");
    ToastManager::shared().show("Saved", DebugStatus::success, 30);
    settle();

    bool quits = false;
    // The box lives on the stack and has a parent, which works because it is destroyed before the
    // host, at the end of the test.
    QMessageBox box(host.get());
    askToQuit(box);
    QObject::connect(&box, &QMessageBox::accepted, [&] { quits = true; });
    execDialog(box, [&] {
        const ViewProbe inBox(box);
        inBox.savePng("windows-question-over-modal");
        saveScreenGrab(box, "windows-question-over-modal");
        EXPECT_EQ(windowOfVariant(1), host.get()) << "The nudge stays in its window, behind the host's question";
        EXPECT_FALSE(inBox.has("Tour"));
        EXPECT_TRUE(inBox.has(debugButton)) << "Our tools follow the window in front";
        EXPECT_TRUE(inBox.has("Saved"));
        // A letter typed while the question is in front must not reach the survey behind it. The
        // check after the dialog still expects exactly "Slow".
        inBox.type("x");
        inBox.pressKey(Qt::Key_Return);
        EXPECT_FALSE(box.isVisible()) << "The host's question takes its Return";
    });
    EXPECT_TRUE(quits);
    // The accepted signal alone does not tell which button was used. This shows that the Return
    // pressed the default one.
    EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::Yes));

    screen.savePng("windows-modal-after-question");
    EXPECT_TRUE(showsAnswer(screen, "Slow")) << "No key meant for the question reached the nudge";
    EXPECT_TRUE(screen.has(debugButton));
    EXPECT_TRUE(screen.has("Saved"));
    // The nudge's editor has its focus back, as the host's window does.
    screen.type("er");
    // "Slow" and "er" make "Slower" only if the editor kept both its text and the place of its
    // caret and took the focus back without a click.
    tap("Done");
    tap("Next");
    EXPECT_THAT(story(), Contains("Answered why=Slower"));
    EXPECT_TRUE(screen.has("Noted"));
}

TEST_F(Windows, AMessageBoxInFrontTakesOnlyWhatFitsItWholeAndOurToolsFitIt) {
    constexpr char title[] = "Welcome to the new editor";
    constexpr char body[] = "Everything you wrote is kept, and the toolbar has moved to the left.";
    constexpr char pinText[] = "Press here to send the whole form. Nothing is sent before you press it, and you can "
                               "still change every answer on the way.";
    // Both nudges are held back until the box is in front, so that neither has been laid out for
    // the larger host window before.
    sdk.serve({onDemand(1, step(title, modalJson(), {markdownJson(body), buttonJson("Got it")})),
               onDemand(2, step("Send", openPin("primaryButton"), {markdownJson(pinText)}))},
              {{"theme", themeJson()}});
    sdk.boot();
    openSelector();

    QMessageBox box(QMessageBox::Information, "Saved", "All your changes were saved.", QMessageBox::Ok, host.get());
    box.setWindowModality(Qt::ApplicationModal);
    execDialog(box, [&] {
        const ViewProbe inBox(box);
        // Too low for the modal, whatever the platform's style.
        EXPECT_LT(box.height(), 100);
        // These two limits are a precondition of the test: in a larger box the modal could fit,
        // and the checks on waiting would say nothing.
        EXPECT_LT(box.width(), 260);
        sdk.engagement->show("1");
        sdk.engagement->show("2");
        advanceClock(1s);
        EXPECT_FALSE(inBox.has(title)) << "A modal that the box cannot hold whole waits";
        // No view exists in any window, so the modal is waiting and has not gone to the host
        // window behind the box.
        EXPECT_EQ(windowOfVariant(1), nullptr);

        ASSERT_TRUE(inBox.has(camera));
        ASSERT_TRUE(liesInside(inBox.frame(camera), box.size()));
        inBox.click(camera);
        // Three seconds are the camera's countdown. The upload and its answer take real time on
        // top of that, hence the wait for the toast.
        advanceClock(3s);
        ASSERT_TRUE(waitUntil([&] { return inBox.has(uploaded); }));
        advanceClock(1s);
        inBox.savePng("windows-capture-toast-in-message-box");
        saveScreenGrab(box, "windows-capture-toast-in-message-box");
        EXPECT_TRUE(liesInside(inBox.frame(uploaded), box.size()));
        // The toast has to fit together with its close button, since a button cut off by the box
        // could not be clicked in the next step.
        EXPECT_TRUE(liesInside(inBox.frame("Close"), box.size()));
        inBox.click("Close");
        advanceClock(1s);
        EXPECT_FALSE(inBox.has(uploaded));
    });
    advanceClock(1s);
    screen.savePng("windows-modal-after-message-box");
    // When the box has gone, the waiting modal appears in the host without another call to show.
    ASSERT_EQ(windowOfVariant(1), host.get());
    // toAlignedRect rounds outwards to whole pixels, so the test holds for the full frame of the
    // text: none of it may stick out of the nudge's view.
    EXPECT_TRUE(
        sdk.windowManager().nudgeViewController(1)->view()->geometry().contains(screen.frame(body).toAlignedRect()));
    EXPECT_GT(sdk.windowManager().nudgeViewController(1)->view()->width(), box.width())
        << "Laid out for the window that shows it";
    // The pin becomes readable once the modal above it is closed. Its height is then compared with
    // the box, as a layout kept from there would be too low.
    tap("Got it");
    ASSERT_TRUE(screen.has(pinText));
    screen.savePng("windows-pin-after-message-box");
    saveScreenGrab(*host, "windows-pin-after-message-box");
    const NudgeViewController* pin = sdk.windowManager().nudgeViewController(2);
    ASSERT_TRUE(pin && pin->view());
    EXPECT_GT(pin->view()->height(), box.height());
    EXPECT_TRUE(pin->view()->geometry().contains(screen.frame(pinText).toAlignedRect()));
}

// The engine hears that a step was viewed when the user can see it: a step that waits for room is viewed once it shows.
TEST_F(Windows, AModalPopoverAndBannerThatWaitForRoomBehindAMessageBoxAreViewedOnceWhenTheyShow) {
    // The text is both the title and the content of its step, so one string is enough to look for
    // each kind in either window. Ids run from 1 to 3 in this order.
    const std::pair<QJsonObject, const char*> kinds[]{
        {modalJson(), "Take the tour of the new editor"},
        {popoverJson("center"), "Your work is saved as you type"},
        {bannerJson("top"), "Version 2 is here"},
    };
    QJsonArray nudges;
    for (int id = 1; const auto& [formFactor, text] : kinds)
        nudges.append(onDemand(id++, step(text, formFactor, {markdownJson(text), buttonJson("Got it")})));
    sdk.serve(nudges, {{"theme", themeJson()}});
    sdk.boot();

    QMessageBox box(QMessageBox::Information, "Saved", "All your changes were saved.", QMessageBox::Ok, host.get());
    box.setWindowModality(Qt::ApplicationModal);
    execDialog(box, [&] {
        const ViewProbe inBox(box);
        // Remembers how long the log is now. The count below then covers the lines that came after
        // this point and leaves out those of the boot.
        const qsizetype lines = loggedMessages(KestrelonLogLevel::verbose).size();
        for (const char* flag : {"1", "2", "3"})
            sdk.engagement->show(flag);
        advanceClock(1s);
        // Windows that come and go while the box stays in front, at its size, change nothing for what waits.
        for (int round = 0; round < 3; ++round) {
            // A small tool window of the box, destroyed at the end of each round. Showing and
            // hiding it makes the engine look at its windows again while nothing changes for the
            // nudges.
            QWidget tip(&box, Qt::Tool);
            tip.resize(40, 20);
            tip.show();
            settle();
            tip.hide();
            settle();
        }
        advanceClock(2s);
        // Three rounds of windows must not repeat the message: a nudge that goes on waiting says
        // so once, not each time a window comes or goes.
        EXPECT_EQ(
            loggedMessages(KestrelonLogLevel::verbose).mid(lines).count("Nudge 1 waits for a window that can hold it"),
            1);
        inBox.savePng("windows-steps-wait-behind-message-box");
        // Looks in both windows, since a nudge that waits must be neither in the box nor behind it
        // in the host.
        for (const auto& [formFactor, text] : kinds) {
            EXPECT_FALSE(inBox.has(text)) << text << " does not wait for room";
            EXPECT_FALSE(screen.has(text)) << text << " shows behind the box";
        }
        EXPECT_THAT(story(), ElementsAre()) << "Viewed while it waits";
    });
    advanceClock(1s);
    screen.savePng("windows-steps-after-message-box");
    for (const auto& [formFactor, text] : kinds)
        EXPECT_TRUE(screen.has(text)) << text;
    // Each nudge has a single step with index 0, so the entries are equal and the order in which
    // the nudges appear does not matter.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 0", "Viewed 0"));

    // Drawn again, for another window size or another window, a step is still viewed once.
    host->resize(host->width() - 40, host->height());
    QDialog* dialog = makeDialog(host.get());
    // The empty body makes the dialog open, become active and close again, as execDialog rejects
    // it when the body has not.
    execDialog(*dialog, [&] {});
    advanceClock(1s);
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 0", "Viewed 0"));
}

TEST_F(Windows, ClosingShuttingDownAndQuittingWithNudgesUpLogNothingOfOurs) {
    // A modal, a pin and a banner are on screen together, so that closing has to clear away
    // centred, anchored and docked views at once.
    sdk.serve({onDemand(1, step("Tour", modalJson(), {markdownJson("Take the tour")})),
               onDemand(2, step("Pin", openPin("primaryButton"), {markdownJson("Here")})),
               onDemand(3, step("News", bannerJson("top"), {markdownJson("New")}))},
              {{"theme", themeJson()}});
    sdk.boot();
    for (const char* flag : {"1", "2", "3"})
        sdk.engagement->show(flag);
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Take the tour") && screen.has("Here") && screen.has("New"));

    // A step closed before it was drawn, as in a flood of renders, and a shutdown of a user who has no debug tools.
    const qsizetype warnings = loggedMessages(KestrelonLogLevel::warn).size();
    // The warnings counted one line above serve as the mark for the rest of the test, while this
    // second mark is for the verbose lines of the next step.
    const qsizetype lines = loggedMessages(KestrelonLogLevel::verbose).size();
    // No time passes between show and closeAll, so the render is still pending when its nudge is
    // dismissed. The log line checked next proves that this path was taken.
    sdk.engagement->show("1");
    sdk.engagement->closeAll();
    settle();
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::verbose).mid(lines),
                Contains("Nudge 1 dismissed while waiting for a window; dropped its render"));
    sdk.engagement->shutdown();
    settle();
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn).mid(warnings), testing::IsEmpty());
    // The same engine starts again after its shutdown and must bring up the three nudges as it did
    // the first time.
    sdk.boot();
    for (const char* flag : {"1", "2", "3"})
        sdk.engagement->show(flag);
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Take the tour") && screen.has("Here") && screen.has("New"));

    // As the app's last window closes, the application quits, and then the app lets go of us and of its window.
    host->close();
    // Lets the events queued by the closing window run before the engine is destroyed.
    settle();
    advanceClock(1s);
    // The engine goes before the window that held its views. The next check uses the first mark,
    // so it covers the earlier shutdown as well as this one.
    sdk.engagement.reset();
    host.reset();
    settle();
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn).mid(warnings), testing::IsEmpty());
}

// Modal dialogs

TEST_F(Windows, AnApplicationModalDialogOpenFromTheStartHoldsTheSurveyTheToolsAndTheCapture) {
    // The dialog is active before the engine starts, so the survey has to choose it at its first
    // showing and not move there later.
    QDialog* dialog = makeDialog(host.get());
    dialog->setWindowModality(Qt::ApplicationModal);
    showAndActivate(*dialog);
    const ViewProbe inDialog(*dialog);

    start({step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})});
    EXPECT_EQ(windowOfVariant(1), dialog);
    EXPECT_LE(inDialog.frame("Why").right(), dialog->width());
    inDialog.click("Your answer");
    inDialog.type("Too slow");
    inDialog.click("Done");
    advanceClock(1s);
    inDialog.click("Send");
    advanceClock(1s);
    // The whole survey can be answered inside the dialog. Step 0 is its only step, so "Send"
    // completes it with that index.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered why=Too slow", "Completed 0"));
    EXPECT_FALSE(inDialog.has("Why"));

    EXPECT_TRUE(sdk.engagement->handleUrl(QUrl("ksn-app://qv/preview/1")));
    advanceClock(1s);
    inDialog.click(debugButton);
    advanceClock(1s);
    inDialog.savePng("windows-debug-sheet-in-dialog");
    ASSERT_TRUE(inDialog.has("Close Preview"));
    inDialog.click("Close Preview");
    advanceClock(1s);
    // Closing the preview from the sheet ends the debug tools as well, so the button goes with it.
    EXPECT_FALSE(inDialog.has(debugButton));

    openSelector();
    inDialog.click(camera);
    advanceClock(3s);
    const QWidgetList views = viewsUploadedFrom(inDialog, dialog);
    // The capture lists the dialog's widgets, and the host window behind it adds nothing.
    EXPECT_THAT(views, Contains(dialog->findChild<QPushButton*>("dialogButton")));
    EXPECT_FALSE(views.contains(host->primaryButton));
}

// The focus that a nudge had goes back to the host: to the widget that lent it, or when that has gone, to the next that
// takes it in the window.
TEST_F(Windows, AShutdownInADialogThatExecRunsGivesTheFocusThatASurveyHadBackToTheDialogAndTheWindow) {
    // A window remembers its own focus widget while another window is active. The last check reads
    // this memory, which the survey in the dialog must not disturb.
    host->nameField->setFocus();
    QDialog* dialog = makeDialog(host.get());
    auto* field = dialog->findChild<QLineEdit*>("dialogField");
    auto* button = dialog->findChild<QPushButton*>("dialogButton");
    execDialog(*dialog, [&] {
        const ViewProbe inDialog(*dialog);
        // Makes the field the widget that lends its focus when the survey's editor is clicked.
        field->setFocus();
        // A survey that comes while the dialog is up, and fits in it, shows there.
        start({step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})});
        ASSERT_EQ(windowOfVariant(1), dialog);
        inDialog.click("Your answer");
        inDialog.type("Meh");
        // The lender disappears while the survey has the focus. A hidden field cannot take it
        // back, so it has to pass to the button, the other control of the dialog.
        field->hide();
        sdk.engagement->shutdown();
        ASSERT_TRUE(waitUntil([&] { return !inDialog.has("Why"); }));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), button);
    });
    // The window's own focus, which it takes up again when it is active.
    EXPECT_EQ(host->focusWidget(), host->nameField);
}

// Each way by which a nudge that has the focus goes.
enum class Going { closeButton, escape, engineClose, closeAll, shutdown, release };

// Follows the order of the enum, whose value is the index into the names, so a new way needs its
// name at the same place. Escape with a hidden lender gives "EscapeWithTheLenderHidden".
std::string nameOfWay(const testing::TestParamInfo<std::tuple<Going, bool>>& info) {
    static const std::array<std::string, 6> names{"CloseButton", "Escape",   "EngineClose",
                                                  "CloseAll",    "Shutdown", "Release"};
    return names.at(static_cast<size_t>(std::get<0>(info.param))) +
           (std::get<1>(info.param) ? "WithTheLenderHidden" : "");
}

// Joins the windows fixture with a parameter: the way the nudge goes, and whether the widget that
// had the focus before is hidden meanwhile.
struct FocusedNudgeGoes : Windows, testing::WithParamInterface<std::tuple<Going, bool>> {};

// Six ways with and without a hidden lender make twelve tests.
INSTANTIATE_TEST_SUITE_P(EveryWay, FocusedNudgeGoes,
                         testing::Combine(testing::Values(Going::closeButton, Going::escape, Going::engineClose,
                                                          Going::closeAll, Going::shutdown, Going::release),
                                          testing::Bool()),
                         nameOfWay);

TEST_P(FocusedNudgeGoes, AndTheHostGetsTheFocusBack) {
    const auto [going, isLenderHidden] = GetParam();
    host->nameField->setFocus();
    start({step("Hi", popoverJson("center"), {markdownJson("Hello"), buttonJson("Done", "complete")})});
    ASSERT_TRUE(screen.has("Hello"));
    // F6 moves the focus from the host into the nudge. Without the check that follows, a nudge
    // that never took the focus would pass the test with nothing to give back.
    screen.pressKey(Qt::Key_F6);
    ASSERT_NE(QApplication::focusWidget(), host->nameField);
    if (isLenderHidden)
        host->nameField->hide();
    switch (going) {
    case Going::closeButton:
        tap("Close");
        break;
    case Going::escape:
        screen.pressKey(Qt::Key_Escape);
        break;
    case Going::engineClose:
        tap("Done");
        break;
    case Going::closeAll:
        sdk.engagement->closeAll();
        break;
    case Going::shutdown:
        sdk.engagement->shutdown();
        break;
    case Going::release:
        // Destroys the engine itself with the nudge still up. From here on the test works with the
        // host and the probe alone.
        sdk.engagement.reset();
        break;
    }
    // Not every way need take the nudge off the screen at once, so all six wait here before the
    // focus is compared.
    ASSERT_TRUE(waitUntil([&] { return !screen.has("Hello"); }));
    settle();
    // The widget that lent the focus, else the next in the window's Tab order.
    EXPECT_EQ(QApplication::focusWidget(), isLenderHidden ? static_cast<QWidget*>(host->scrollArea) : host->nameField);
}

TEST_F(Windows, TheSelectorKeepsItsCountdownIntoAWindowModalDialogAndCapturesIt) {
    sdk.boot();
    openSelector();
    // Starts the countdown in the host window. One second of it passes there before the dialog
    // opens.
    screen.click(camera);
    advanceClock(1s);

    QDialog* dialog = makeDialog(host.get());
    // open() makes the dialog modal for its window and returns at once, unlike exec(), so the test
    // can go on without a loop inside the dialog.
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    settle();
    const ViewProbe inDialog(*dialog);
    ASSERT_TRUE(inDialog.has(camera));
    EXPECT_FALSE(dashboard.requests(uploadPath).size());
    // One second in the host and two here make up the three of the countdown. If the move into the
    // dialog had started it again, there would be no upload yet.
    advanceClock(2s);
    EXPECT_THAT(viewsUploadedFrom(inDialog, dialog), Contains(dialog->findChild<QLineEdit*>("dialogField")));
}

TEST_F(Windows, TheDebugSheetFollowsItsButtonIntoADialogThatDeletesItselfAndBack) {
    // The trigger keeps the nudge from starting by itself, so the preview link is what brings it
    // up together with the debug button.
    start({step("Hi", popoverJson(), {markdownJson("Hello")})}, {{"triggerConfig", json(R"({"type": "none"})")}});
    EXPECT_TRUE(sdk.engagement->handleUrl(QUrl("ksn-app://qv/preview/1")));
    advanceClock(1s);
    tap(debugButton);
    ASSERT_TRUE(screen.has("Close Preview"));

    // The guarded pointer turns null when the dialog is deleted, which is how the test notices it.
    // For the same reason the probes below are temporary and do not outlive the dialog.
    QPointer<QDialog> dialog = makeDialog(host.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    settle();
    EXPECT_TRUE(ViewProbe(*dialog).has("Close Preview"));
    EXPECT_TRUE(ViewProbe(*dialog).has(debugButton));
    dialog->close();
    // Closing deletes the dialog later, from the event loop. The sheet has to have left it by
    // then, or it would be destroyed with the dialog's children.
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    settle();
    tap("Close Preview");
    EXPECT_FALSE(screen.has("Close Preview"));
    EXPECT_FALSE(screen.has(debugButton));
}

TEST_F(Windows, ACarouselKeepsItsPageAndAnswerBehindADialog) {
    start({step("One", modalJson(), {markdownJson("First page")}),
           step("Two", modalJson(), {shortTextJson("name"), buttonJson("Finish")})},
          {{"isCarousel", true}});
    // From 195 to 75 is 120 px to the left, which turns to the second page.
    screen.drag({195, 600}, {75, 600});
    advanceClock(1s);
    tap("Your answer");
    screen.type("Ada");
    tap("Done");
    // Gives null when the carousel is no longer active, so a carousel that was closed fails the
    // comparison instead of crashing.
    const auto carouselWindow = [&] {
        const auto& views = sdk.windowManager().activeNudgeViews();
        return views.contains(1) ? windowOf(views.at(1).viewController->view()) : nullptr;
    };

    QDialog* dialog = makeDialog(host.get());
    // Larger than makeDialog's usual 360 by 480, so that a lack of room is not the reason why the
    // carousel stays behind.
    dialog->resize(420, 700);
    execDialog(*dialog, [&] {
        EXPECT_EQ(carouselWindow(), host.get());
        EXPECT_FALSE(ViewProbe(*dialog).has("Two"));
        // Typed while the carousel's answer lies behind the dialog. The answer must still read
        // "Ada" afterwards.
        ViewProbe(*dialog).type("Lovelace");
    });
    EXPECT_EQ(carouselWindow(), host.get());
    EXPECT_TRUE(showsAnswer(screen, "Ada"));
    tap("Finish");
    // "Viewed 1" stands once: coming out from behind the dialog is no new view.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Answered name=Ada", "Completed 1"));
}

// An app of two parentless windows, as one with a main window and a window of messages: the host's dialog comes first
// in each of them.
TEST_F(Windows, AModalNudgeInASecondWindowStaysThereWhenTheFirstOpensAnApplicationModalDialog) {
    // Has no parent, so it is a top-level window of its own and not part of the host's tree.
    QWidget messages;
    messages.setObjectName("messages");
    (new QVBoxLayout(&messages))->addWidget(named<QPushButton>("clearButton", "Clear"));
    messages.resize(420, 640);
    sdk.serve({onDemand(1, step("Tour", modalJson(), {markdownJson("Take the tour"), buttonJson("Got it")})),
               onDemand(2, step("Tip", popoverJson("center"), {markdownJson("A tip for later")}))},
              {{"theme", themeJson()}});
    sdk.boot();
    showAndActivate(messages);
    sdk.engagement->show("1");
    advanceClock(1s);
    ASSERT_EQ(windowOfVariant(1), &messages);
    EXPECT_THAT(story(), ElementsAre("Viewed 0"));

    int dialogEscapes = 0;
    // The dialog belongs to the first window, while the nudge lies in the second. Being
    // application-modal, it blocks both.
    QDialog* options = makeDialog(host.get(), "options");
    options->setWindowModality(Qt::ApplicationModal);
    QObject::connect(options, &QDialog::rejected, [&] { ++dialogEscapes; });
    openSelector();
    // Opened from the main window by a shortcut or a timer, while the other window is active.
    execDialog(*options, [&] {
        const ViewProbe inDialog(*options);
        inDialog.savePng("windows-dialog-of-first-window");
        saveScreenGrab(*options, "windows-dialog-of-first-window");
        EXPECT_TRUE(inDialog.has(camera)) << "Our tools follow the window in front";
        EXPECT_EQ(windowOfVariant(1), &messages) << "The nudge follows into the other window's dialog";
        EXPECT_FALSE(inDialog.has("Take the tour"));
        EXPECT_TRUE(options->isAncestorOf(QApplication::focusWidget())) << "The dialog lost its focus to the nudge";
        // Asked for while nudge 1 still lies behind the dialog, so this one must not slip into the
        // dialog ahead of it.
        sdk.engagement->show("2");
        advanceClock(1s);
        EXPECT_FALSE(inDialog.has("A tip for later")) << "A new nudge goes into the dialog while one lies behind it";
        // The dialog must take the Escape itself. As it is hidden afterwards, execDialog does not
        // reject it again, and the counter ends at exactly one.
        inDialog.pressKey(Qt::Key_Escape);
        EXPECT_FALSE(options->isVisible()) << "Escape was not the dialog's";
    });
    EXPECT_EQ(dialogEscapes, 1);
    EXPECT_TRUE(ViewProbe(messages).has("Take the tour")) << "Escape closed our nudge, or it left its window";
    // The second entry is that of the tip, which has a single step too. It was held out of the
    // dialog but not lost.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 0"));
}

// A dialog of the host's comes first: a popover or a banner that would cover any of its controls waits for room.
TEST_F(Windows, APopoverOrBannerThatWouldCoverTheButtonOrTitleOfAnAboutBoxWaitsAndOneThatCoversNothingShowsThere) {
    auto* about = named<QDialog>("about", host.get());
    auto* layout = new QVBoxLayout(about);
    layout->addWidget(named<QLabel>("aboutTitle", "Sketcher 4.2"));
    // The stretch pushes title and button to the two ends and leaves the middle empty, which is
    // where the short centred popover finds its room.
    layout->addStretch();
    auto* ok = named<QPushButton>("aboutOk", "OK");
    QObject::connect(ok, &QPushButton::clicked, about, &QDialog::accept);
    layout->addWidget(ok);
    about->resize(282, 314);
    about->setWindowModality(Qt::ApplicationModal);
    // The flag tells whether the nudge shows in the box at once. The one at the bottom would cover
    // the button, the one at the top the title.
    const std::tuple<QJsonObject, const char*, bool> kinds[]{
        {popoverJson("bottom-center"), "A tip about shapes", false},
        {bannerJson("top"), "Version 5 is out", false},
        {popoverJson("center"), "Hi", true},
    };
    QJsonArray nudges;
    for (int id = 1; const auto& [formFactor, text, fits] : kinds)
        nudges.append(onDemand(id++, step(text, formFactor, {markdownJson(text)})));
    sdk.serve(nudges, {{"theme", themeJson()}});
    sdk.boot();
    execDialog(*about, [&] {
        const ViewProbe inAbout(*about);
        for (const char* flag : {"1", "2", "3"})
            sdk.engagement->show(flag);
        advanceClock(2s);
        inAbout.savePng("windows-about-box-with-waiting-popover");
        saveScreenGrab(*about, "windows-about-box-with-waiting-popover");
        for (const auto& [formFactor, text, fits] : kinds)
            EXPECT_EQ(inAbout.has(text), fits) << text;
        // One view for three nudges: that of the popover which fits. The other two follow when the
        // box has closed.
        EXPECT_THAT(story(), ElementsAre("Viewed 0"));
        clickThroughWindow(*ok);
        EXPECT_FALSE(about->isVisible()) << "The dialog's button is out of the user's reach";
    });
    advanceClock(1s);
    screen.savePng("windows-popover-after-about-box");
    for (const auto& [formFactor, text, fits] : kinds)
        EXPECT_TRUE(screen.has(text)) << text;
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 0", "Viewed 0"));
}

// Anchored nudges in their target's window

TEST_F(Windows, APinOnAWindowModalDialogsButtonPointsAtItThereAndThePinBehindWaits) {
    start({step("Main", openPin("primaryButton"), {markdownJson("Behind")})});
    QDialog* dialog = makeDialog(host.get());
    // Blocks the host window, which takes the pin on its button off the screen.
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    settle();
    EXPECT_FALSE(screen.has("Behind")) << "A window that a modal dialog blocks shows nothing of ours";

    // The first nudge is served again beside the new one, so that it is still there after the
    // refresh and can return when the dialog closes.
    sdk.serve({nudgeJson({step("Main", openPin("primaryButton"), {markdownJson("Behind")})}),
               nudgeJson({step("Create", openPin("dialogButton"), {buttonJson("Got it")})},
                         {{"variantId", 2}, {"flagKey", "create"}})});
    sdk.engagement->refresh();
    ASSERT_TRUE(waitUntil([&] { return windowOfVariant(2) == dialog; }));
    advanceClock(1s);
    const ViewProbe inDialog(*dialog);
    inDialog.savePng("windows-pin-on-dialog-button");
    saveScreenGrab(*dialog, "windows-pin-on-dialog-button");
    const auto* button = dialog->findChild<QPushButton*>("dialogButton");
    // Measures from the button and not from the window: the distance between the centres across,
    // and the gap from the button's bottom to the top of the control "Got it" in the pin. So the
    // value can be compared after the window has moved.
    const auto placeOnButton = [&] {
        const QRectF pin = inDialog.frame("Got it");
        return QPointF(pin.center().x() - frameInWindow(button).center().x(),
                       pin.top() - frameInWindow(button).bottom());
    };
    const QPointF place = placeOnButton();
    EXPECT_GT(place.y(), 0) << "Below its target";
    EXPECT_LT(std::abs(place.x()), 2) << "And centred on it";

    // Moving changes the place on the screen and resizing changes the layout inside. The pin must
    // follow both to the very same offset.
    dialog->move(dialog->pos() + QPoint(30, 20));
    dialog->resize(400, 520);
    settle();
    advanceClock(1s);
    EXPECT_EQ(placeOnButton(), place);
    inDialog.click("Got it");
    advanceClock(1s);
    EXPECT_FALSE(inDialog.has("Create"));

    dialog->accept();
    settle();
    advanceClock(1s);
    EXPECT_TRUE(screen.has("Behind"));
}

// The engine hears that a step was viewed only once the user can see it, and never of a step that went first.
TEST_F(Windows, AnchoredStepsBehindAModalDialogAreViewedWhenTheDialogGoesAndNotIfTheyCloseFirst) {
    // The last entry is what can be seen when the step shows. For the tooltip this is its marker,
    // as its text stays hidden until that is clicked.
    const std::tuple<const char*, QJsonObject, const char*> kinds[]{
        {"pin", openPin("primaryButton"), "Pinned"},
        {"tooltip", markedTooltip("nameField"), marker},
        {"card", cardJson("titleLabel", "after"), "Carded"},
    };
    QJsonArray nudges;
    for (int id = 1; const auto& [kind, formFactor, shown] : kinds)
        nudges.append(
            nudgeJson({step(kind, formFactor, {markdownJson(shown)})}, {{"variantId", id++}, {"flagKey", kind}}));
    const auto showsAny = [&] {
        return std::ranges::any_of(kinds, [&](const auto& kind) { return screen.has(std::get<2>(kind)); });
    };
    const auto showsAll = [&] {
        return std::ranges::all_of(kinds, [&](const auto& kind) { return screen.has(std::get<2>(kind)); });
    };
    QDialog* dialog = makeDialog(host.get());
    const auto block = [&] {
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
    };
    const auto unblock = [&] {
        dialog->accept();
        settle();
        advanceClock(2s);
    };
    // The dialog blocks the window before the engine boots, so none of the three steps had a
    // chance to be seen earlier.
    block();
    sdk.serve(nudges, {{"theme", themeJson()}});
    sdk.boot();
    advanceClock(3s);
    EXPECT_FALSE(showsAny());
    EXPECT_THAT(story(), ElementsAre()) << "Viewed while a dialog blocks its window";

    // The first round closes the steps while they are still blocked. When the dialog goes, they
    // must neither appear nor be reported as viewed.
    sdk.engagement->closeAll();
    unblock();
    EXPECT_FALSE(showsAny());
    EXPECT_THAT(story(), ElementsAre()) << "Viewed though it closed before it could show";

    // The second round leaves the steps waiting. They are asked for by flag key, since the first
    // round closed them.
    block();
    for (const auto& [kind, formFactor, shown] : kinds)
        sdk.engagement->show(kind, 0);
    advanceClock(3s);
    EXPECT_FALSE(showsAny());
    EXPECT_THAT(story(), ElementsAre());
    unblock();
    EXPECT_TRUE(showsAll());
    // One view for each of the three steps, all with index 0, logged after the dialog has gone.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 0", "Viewed 0"));
}

// Qt keeps the docks of a tab's other pages visible, outside the window.
TEST_F(Windows, APinInADocksHiddenTabIsViewedWhenItsTabIsChosen) {
    const auto addDock = [&](const QString& name) {
        auto* dock = named<QDockWidget>(name, name, host.get());
        dock->setWidget(named<QPushButton>(name + "Button", name));
        host->addDockWidget(Qt::RightDockWidgetArea, dock);
        return dock;
    };
    QDockWidget* layers = addDock("layers");
    QDockWidget* history = addDock("history");
    host->tabifyDockWidget(layers, history);
    settle();
    const auto* hidden = history->findChild<QPushButton*>("historyButton");
    // A precondition: Qt reports the button as visible although its tab is not chosen, and just
    // its position outside the window gives it away. The step therefore cannot be judged by
    // isVisible alone.
    ASSERT_TRUE(hidden->isVisible() && !host->rect().intersects(frameInWindow(hidden)));

    start({step("History", openPin("historyButton"), {markdownJson("Undo from here")})});
    advanceClock(3s);
    EXPECT_FALSE(screen.has("Undo from here"));
    EXPECT_THAT(story(), ElementsAre()) << "Viewed in a tab that is not chosen";

    // The user picks its tab, and then the other one again.
    const auto chooseTab = [&](const QString& title) {
        // The tab bar of the docks is a direct child of the main window, so the bars of the host's
        // own tab widgets further down are not clicked.
        for (QTabBar* tabs : host->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            for (int index = 0; index < tabs->count(); ++index)
                if (tabs->tabText(index) == title)
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        settle();
        advanceClock(2s);
    };
    chooseTab("history");
    EXPECT_TRUE(screen.has("Undo from here"));
    EXPECT_THAT(story(), ElementsAre("Viewed 0"));
    // Leaving the tab takes the pin away and coming back shows it again, without the target being
    // created anew.
    chooseTab("layers");
    EXPECT_FALSE(screen.has("Undo from here"));
    chooseTab("history");
    EXPECT_TRUE(screen.has("Undo from here"));
}

TEST_F(Windows, APinInAModelessDialogGoesWithItAndComesBackWithIt) {
    QDialog* dialog = makeDialog(host.get(), "finder");
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    start({step("Find", openPin("finderButton"), {markdownJson("Search here")})});
    advanceClock(1s);
    EXPECT_EQ(windowOfVariant(1), dialog);
    EXPECT_TRUE(ViewProbe(*dialog).has("Search here"));

    // Hiding keeps the dialog and its button alive, so the pin loses sight of its target but not
    // the target itself.
    dialog->hide();
    settle();
    advanceClock(2s);
    EXPECT_FALSE(ViewProbe(*dialog).has("Search here"));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    settle();
    advanceClock(2s);
    EXPECT_TRUE(ViewProbe(*dialog).has("Search here"));
    EXPECT_EQ(windowOfVariant(1), dialog);
}

TEST_F(Windows, ANewNudgeAppearsInTheWindowThatTheUserLastActivated) {
    // Stands in for the function of the same name within this test. It takes a form factor instead
    // of a step and uses the id as the title too, so the modal is found as "3".
    const auto onDemand = [](int id, const QJsonObject& formFactor) {
        return nudgeJson(
            {step(QString::number(id), formFactor, {buttonJson("OK")})},
            {{"variantId", id}, {"flagKey", QString::number(id)}, {"triggerConfig", json(R"({"type": "none"})")}});
    };
    sdk.serve({onDemand(1, popoverJson()), onDemand(2, bannerJson("top")), onDemand(3, modalJson())});
    sdk.boot();
    QDialog* dialog = makeDialog(host.get(), "finder");
    showAndActivate(*dialog);
    sdk.engagement->show("1");
    advanceClock(1s);
    EXPECT_EQ(windowOfVariant(1), dialog);

    // Activating the host moves the popover there from the dialog, although it was already on
    // screen. Both nudges then share one window.
    showAndActivate(*host);
    sdk.engagement->show("2");
    advanceClock(1s);
    EXPECT_EQ(windowOfVariant(2), host.get());
    EXPECT_EQ(windowOfVariant(1), host.get()) << "What is not tied to a widget stays together";

    // A modal in a small window fits that window.
    dialog->resize(300, 260);
    showAndActivate(*dialog);
    sdk.engagement->show("3");
    advanceClock(1s);
    ASSERT_EQ(windowOfVariant(3), dialog);
    ViewProbe(*dialog).savePng("windows-modal-in-small-dialog");
    const QRectF modal = ViewProbe(*dialog).frame("3");
    EXPECT_GE(modal.left(), 0);
    EXPECT_LE(modal.right(), dialog->width());
}

TEST_F(Windows, TheSelectorCapturesAModelessDialogThatTheUserActivatedAndItsPathsResolve) {
    sdk.boot();
    QDialog* dialog = makeDialog(host.get(), "finder");
    showAndActivate(*dialog);
    openSelector();
    const ViewProbe inDialog(*dialog);
    inDialog.click(camera);
    advanceClock(3s);
    ASSERT_TRUE(waitUntil([&] { return !inDialog.has(camera); }));
    const QWidgetList views = uploadedViews();
    // Stops here when nothing was uploaded, because taking the first element of an empty list is
    // undefined.
    ASSERT_FALSE(views.isEmpty());
    EXPECT_EQ(views.first(), dialog);
    EXPECT_THAT(views, Contains(dialog->findChild<QPushButton*>("finderButton")));
}

TEST_F(Windows, PinsOutliveTheHostDeletingAllChildrenOfTheirDialog) {
    QDialog* dialog = makeDialog(host.get(), "finder");
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // One pin has a mask and the other has none, and both point into the same dialog, so the test
    // also shows that the return of one does not keep the other away.
    sdk.serve(
        {nudgeJson({step("Find", openPin("finderButton", {{"isShowingMask", true}}), {markdownJson("Search here")})}),
         nudgeJson({step("Words", openPin("finderField"), {markdownJson("Type the words")})},
                   {{"variantId", 2}, {"flagKey", "words"}})},
        {{"theme", themeJson()}});
    sdk.boot();
    advanceClock(1s);
    ASSERT_TRUE(ViewProbe(*dialog).has("Search here"));
    ASSERT_TRUE(ViewProbe(*dialog).has("Type the words"));

    // Deletes direct children only, since each of them deletes its own. A list that held nested
    // widgets too would delete some of them twice. The dialog's layout is no widget and stays for
    // the new controls.
    qDeleteAll(dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The new widgets bear the old names, which is how the pins can find their targets again.
    auto* field = named<QLineEdit>("finderField");
    auto* again = named<QPushButton>("finderButton", "Find again");
    dialog->layout()->addWidget(field);
    dialog->layout()->addWidget(again);
    // At once, or the masked pin would rightly give up on a target that is nowhere to be seen.
    field->show();
    again->show();
    // Computes the layout now, so that the new widgets have their places before the pins look for
    // them.
    dialog->layout()->activate();
    settle();
    advanceClock(2s);
    EXPECT_TRUE(ViewProbe(*dialog).has("Search here"));
    EXPECT_TRUE(ViewProbe(*dialog).has("Type the words")) << "Only the last of the pins came back";
    EXPECT_EQ(windowOfVariant(1), dialog);
    EXPECT_EQ(windowOfVariant(2), dialog);
}

TEST_F(Windows, ATooltipOnAWizardPageOpensFromItsMarkerThere) {
    // On the stack and with a parent, like the message boxes above: it is destroyed before the
    // host is. The wizard in turn owns the pages added to it.
    QWizard wizard(host.get());
    auto* first = new QWizardPage;
    (new QVBoxLayout(first))->addWidget(named<QLineEdit>("className"));
    auto* second = new QWizardPage;
    (new QVBoxLayout(second))->addWidget(named<QPushButton>("generate", "Generate"));
    wizard.addPage(first);
    wizard.addPage(second);
    wizard.resize(500, 400);
    showAndActivate(wizard);
    start({step("Generate", markedTooltip("generate"), {markdownJson("Writes the files")})});
    const ViewProbe inWizard(wizard);
    advanceClock(1s);
    EXPECT_FALSE(inWizard.has(marker)) << "Its page is not shown yet";

    // Turns to the page that holds the target. Until then the button exists but is hidden, so its
    // marker must wait.
    wizard.next();
    settle();
    advanceClock(2s);
    ASSERT_TRUE(inWizard.has(marker));
    inWizard.click(marker);
    advanceClock(1s);
    EXPECT_TRUE(inWizard.has("Writes the files"));
    EXPECT_EQ(windowOfVariant(1), &wizard);
}

TEST_F(Windows, APinOnAFloatingDocksButtonFollowsTheDockAndItsDocking) {
    auto* dock = named<QDockWidget>("tools", "Tools", host.get());
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(named<QPushButton>("brush", "Brush"));
    layout->addStretch();
    dock->setWidget(content);
    host->addDockWidget(Qt::LeftDockWidgetArea, dock);
    // A floating dock is a top-level window of its own, so the pin has to lie in the dock and not
    // in the main window.
    dock->setFloating(true);
    dock->resize(260, 320);
    dock->move(host->pos() + QPoint(40, 120));
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    settle();

    start({step("Brush", openPin("brush"), {markdownJson("Paint with it")})});
    advanceClock(1s);
    ASSERT_EQ(windowOfVariant(1), dock);
    const ViewProbe inDock(*dock);
    inDock.savePng("windows-pin-on-floating-dock");
    saveScreenGrab(*dock, "windows-pin-on-floating-dock");
    const auto* brush = dock->findChild<QPushButton*>("brush");
    // The offset between the pin's title and the button, both in the dock's coordinates. It must
    // be the same after the dock has moved.
    const QPointF offset = inDock.frame("Brush").topLeft() - QPointF(frameInWindow(brush).topLeft());

    dock->move(dock->pos() + QPoint(50, 10));
    settle();
    advanceClock(1s);
    EXPECT_EQ(inDock.frame("Brush").topLeft() - QPointF(frameInWindow(brush).topLeft()), offset);

    // Docked again, the dock is no longer a window, and the pin must move over to the host with
    // the button it points at.
    dock->setFloating(false);
    settle();
    advanceClock(2s);
    EXPECT_EQ(windowOfVariant(1), host.get());
    EXPECT_TRUE(screen.has("Paint with it"));
}

// The focus

TEST_F(Windows, AHostEditorKeepsItsKeysWhileANudgeIsClickedAndAfterItGoes) {
    int windowPastes = 0;
    // The host window has a shortcut of its own for the paste keys. The field must get them first
    // while it has the focus, so this counter stays at zero.
    QObject::connect(host->addAction("Paste shape", QKeySequence::Paste), &QAction::triggered, [&] { ++windowPastes; });
    QGuiApplication::clipboard()->setText("ove");
    host->nameField->setFocus();
    screen.type("Ad");
    start({step("Hi", popoverJson(), {markdownJson("Welcome"), buttonJson("Next")}),
           step("More", popoverJson(), {buttonJson("Done", "step_forward")})});
    screen.type("a");
    // The click on the nudge's button comes between typed letters, so a nudge that took the focus
    // would swallow what is typed next.
    tap("Next");
    screen.type(" L");
    screen.pressKey(Qt::Key_V, Qt::ControlModifier);
    tap("Done");
    screen.type("lace");
    // The pieces are "Ad", "a", " L", the pasted "ove" and "lace". If one of them had gone
    // elsewhere, the name would have a gap.
    EXPECT_EQ(host->nameField->text(), "Ada Lovelace");
    EXPECT_EQ(windowPastes, 0);
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
    EXPECT_THAT(story(), Contains("Completed 1"));
}

TEST_F(Windows, TheFocusReturnsToTheHostWhenTheSelectorsCameraHasTakenIt) {
    sdk.boot();
    host->nameField->setFocus();
    openSelector();
    screen.click(camera);
    // Covers the three seconds of the countdown and one more, after which the camera has to be
    // gone.
    advanceClock(4s);
    ASSERT_TRUE(waitUntil([&] { return !screen.has(camera); }));
    advanceClock(500ms);
    // The test does not click or focus the field again, so the letter arrives there only if the
    // focus came back by itself.
    screen.type("x");
    EXPECT_EQ(host->nameField->text(), "x");
}

} // namespace
} // namespace kestrelon::test
