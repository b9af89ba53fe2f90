/*
 * Opens dialogs, sheets and pages in the harness's window, closes them in different ways and
 * checks which labels remain. The callbacks append to a list of events, so the tests see not only
 * that something closed but also which answer was given and in what order. Closing may take time,
 * so some checks come only after the clock has been advanced.
 */
#include "harness/ViewHarness.h"
#include "ui/Sheet.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The dismiss action is taken from the environment in which the body runs, so the same button
// closes a sheet or goes back from a pushed page, depending on where it is placed.
View dismissButton(const QString& title) {
    return Body([title](const Environment& env) { return Button(env.dismiss(), Text(title)); });
}

TEST(Dialogs, AListOfChoicesCoversTheWindowScrollsAndClosesWithEveryAnswer) {
    QStringList events;
    Dialog dialog{.title = "Choose"};
    // The index is captured by value, because each action runs long after the loop has moved on.
    for (int index = 0; index < 40; ++index)
        dialog.buttons.push_back(
            {QString::number(index), ButtonRole::standard, [&, index] { events << QString::number(index); }});
    dialog.buttons.push_back({"Cancel", ButtonRole::cancel, [&] { events << "cancelled"; }});
    const ViewHarness screen(Body([&](const Environment& env) {
        const Binding<bool> isOpen = env.state(false);
        return Button([isOpen] { isOpen.set(true); }, Text("Open")).confirmationDialog(isOpen, dialog);
    }));
    // The host covers just 100 by 40 of the window, so a dialog confined to it could not show its
    // 40 choices.
    screen.host().setGeometry(0, 300, 100, 40);

    // The last choice, Escape and a click beside the dialog each give an answer. Replacing the
    // view that presents the dialog closes it without one, hence three events for four ways. That
    // way must come last, as it takes the opening button away.
    const Callback answers[] = {[&] { screen.click("39"); }, [&] { screen.pressKey(Qt::Key_Escape); },
                                [&] { screen.click(QPointF(2, 2)); }, [&] { screen.setView(Text("Open")); }};
    for (const Callback& answer : answers) {
        screen.click("Open");
        EXPECT_TRUE(QRectF(screen.window().rect()).contains(screen.frame("Cancel")));
        answer();
        EXPECT_THAT(screen.labels(), ElementsAre("Open"));
    }
    EXPECT_THAT(events, ElementsAre("39", "cancelled", "cancelled"));
}

TEST(Sheets, AskBeforeTheUserClosesThemAndReportOnceTheyHaveGone) {
    QStringList events;
    bool mayClose = false;
    const ViewHarness screen(Text("Behind"));
    const auto present = [&] {
        const QPointer sheet = Sheet::present(
            screen.host(), dismissButton("Done"),
            {.shouldDismiss = [&] { return mayClose; }, .onDismissAttempt = [&] { events << "refused"; }});
        advanceClock(1s);
        return sheet;
    };
    const QPointer<Sheet> sheet = present();
    const QRectF rest = screen.frame("Done");
    // Dragging down and pressing Escape both count as the user closing the sheet. Each is refused
    // once, and the content ends where it was.
    screen.drag({200, 100}, {200, 400});
    screen.pressKey(Qt::Key_Escape);
    advanceClock(1s);
    EXPECT_EQ(screen.frame("Done"), rest);

    // Dismissing from code does not ask shouldDismiss: the sheet closes although mayClose is still
    // false.
    presentAlert(*sheet, {.title = "Sure?", .buttons = {{"Close", ButtonRole::destructive, [&] {
                                                             sheet->dismiss([&] { events << "completed"; });
                                                         }}}});
    screen.click("Close");
    // The completion has not run yet right after the click. It follows once the clock has moved
    // on.
    EXPECT_THAT(events, ElementsAre("refused", "refused"));
    advanceClock(1s);
    EXPECT_THAT(events, ElementsAre("refused", "refused", "completed"));
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); }));

    present();
    // The content's own dismiss button works without permission too.
    screen.click("Done");
    advanceClock(1s);
    EXPECT_FALSE(screen.has("Done"));
    mayClose = true;
    present();
    screen.drag({200, 100}, {200, 400});
    advanceClock(1s);
    EXPECT_FALSE(screen.has("Done"));

    present();
    // A sheet that is still open disappears together with its host.
    delete &screen.host();
    EXPECT_THAT(screen.labels(), ElementsAre());
}

TEST(Navigation, PagesFollowTheirLinkAndCoveredOnesKeepTheirState) {
    const ViewHarness screen(NavigationStack(Body([](const Environment& env) {
        // The state belongs to the root page's body, and the pushed page is handed the same
        // counter. Clicking there raises the count of the covered page, which still shows 1 after
        // going back.
        const Binding<int> count = env.state(0);
        const View counter = Button([count] { count.set(*count + 1); }, Text(QString::number(*count)));
        return VStack({counter, NavigationLink(VStack({counter, dismissButton("Back")}), Text("Push"))});
    })));
    screen.click("Push");
    advanceClock(1s);
    screen.click("0");
    EXPECT_THAT(screen.labels(), ElementsAre("1", "Back"));
    screen.click("Back");
    EXPECT_THAT(screen.labels(), ElementsAre("1", "Push"));
}

} // namespace
} // namespace kestrelon::test
