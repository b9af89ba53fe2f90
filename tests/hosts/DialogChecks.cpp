// In each host with an About action in its menus: while the host's own dialog is up, a popover or banner asked for
// covers none of the dialog's buttons, and a modal, popover or banner counts as viewed only once it shows.

#include "OurViews.h"
#include "StrangerHost.h"
#include "harness/NudgeFixtures.h"
#include "platform/host/Views.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace kestrelon::test {
namespace {

constexpr auto nudgeText = "Asked for while the host's dialog is up";

bool tellsAboutTheApp(QString text) {
    text.remove('&');
    return text.startsWith("About", Qt::CaseInsensitive) && !text.contains("Qt");
}

// What opens the window's About box: its first enabled menu action that tells about the app itself, not about the
// toolkit, else such a visible button, clicked as a user would. Empty when it has neither.
std::pair<QString, std::function<void()>> aboutOpener(QWidget* window) {
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->isEnabled() && !action->menu() && tellsAboutTheApp(action->text()) &&
            !action->associatedObjects().isEmpty())
            return {action->text(), [action] { action->trigger(); }};
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && tellsAboutTheApp(button->text()))
            return {button->text(), [button] { clickAsAUser(button); }};
    }
    return {};
}

class StrangerDialog : public StrangerHost, public testing::WithParamInterface<QString> {};

TEST_P(StrangerDialog, ANudgeAskedForWhileTheHostsDialogIsUpWaitsOrLeavesItsButtonsFree) {
    const auto [about, open] = aboutOpener(window);
    if (!open)
        GTEST_SKIP() << qPrintable(describe(window)) << " has no About action or button";
    const QString& kind = GetParam();
    const QJsonObject formFactor = kind == "modal" ? modalJson() : kind == "popover" ? popoverJson() : bannerJson();
    QPointer<QWidget> dialog;
    QStringList storyInTheDialog;
    bool shownInTheDialog = false;
    bool opened = false;
    // The dialog's own event loop runs this, once the dialog is up.
    QTimer watch;
    watch.callOnTimeout([&] {
        dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        watch.stop();
        opened = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
        std::cout << qPrintable(about) << " opened " << qPrintable(describe(dialog)) << ' '
                  << printed(dialog->geometry()) << '\n';
        sdk->show(strangerNudge(4, formFactor, "Behind the host's dialog", nudgeText));
        settle();
        const auto shown = shownNudge(nudgeText);
        savePicture(dialog, kind);
        storyInTheDialog = sdk->story();
        shownInTheDialog = shown && shown->first == dialog;
        // A modal nudge dims the whole dialog and may lie over its buttons: it fits whole there, or waits.
        if (shownInTheDialog && kind != "modal") {
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && shownFrameInWindow(button).intersects(shown->second))
                    ADD_FAILURE() << "The " << qPrintable(kind) << " at " << printed(shown->second) << " covers "
                                  << qPrintable(describe(button)) << " at " << printed(shownFrameInWindow(button));
            }
        }
        const bool showsAnywhere = shown.has_value() && shown->second.isValid() && !shown->second.isEmpty();
        EXPECT_EQ(storyInTheDialog.contains("Viewed 0"), showsAnywhere)
            << "The integration heard " << qPrintable(storyInTheDialog.join(", ")) << " while the " << qPrintable(kind)
            << (showsAnywhere ? " shows" : " does not show");
        // A modal nudge in the dialog has the focus, and its Escape closes it first; then the dialog's own does.
        for (int press = 0; press < (shownInTheDialog ? 2 : 1) && dialog && dialog->isVisible(); ++press) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            settle();
        }
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "Escape did not close " << qPrintable(describe(dialog));
            dialog->close();
        }
    });
    watch.start(0);
    open();
    settle();
    watch.stop();
    if (!opened)
        GTEST_SKIP() << qPrintable(about) << " opens no modal dialog";
    if (!QApplication::activeWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    advanceClock(3s);
    const auto shown = shownNudge(nudgeText);
    std::cout << "The " << qPrintable(kind) << (shownInTheDialog ? " showed in the dialog" : " waited") << "; after it "
              << (shown ? "shows in " + describe(shown->first) : QString("does not show")).toStdString()
              << "; the integration heard " << qPrintable(sdk->story().join(", ")) << '\n';
    if (shownInTheDialog) {
        EXPECT_TRUE(sdk->story().contains("Dismissed 0"))
            << "The Escape in the dialog did not close the " << qPrintable(kind);
    } else {
        ASSERT_TRUE(shown) << "The " << qPrintable(kind) << " never showed once the dialog went";
        savePicture(shown->first, kind + "-after");
    }
    EXPECT_EQ(sdk->story().count("Viewed 0"), 1) << qPrintable(sdk->story().join(", "));
    sdk->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrangerDialog, testing::Values("modal", "popover", "banner"),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
} // namespace kestrelon::test
