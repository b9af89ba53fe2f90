// In each host: the element selector uploads paths that resolve again, a pin on a widget found at run time shows
// beside it and goes, and the host keeps its keyboard focus, its widgets and its typing.

#include "HostWidgets.h"
#include "OurViews.h"
#include "StrangerHost.h"
#include "harness/NudgeFixtures.h"
#include "harness/ViewHarness.h"
#include "platform/host/Overlay.h"
#include "platform/host/Views.h"
#include "targeting/ElementSelectorService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace kestrelon::test {
namespace {

constexpr auto pinText = "Pinned here by a stranger";

void expectFocusOn(const QWidget* expected, const char* when) {
    if (QApplication::focusWidget() != expected)
        ADD_FAILURE() << when << " the keyboard focus is on " << qPrintable(describe(QApplication::focusWidget()))
                      << ", not on " << qPrintable(describe(expected));
}

class StrangerWindows : public StrangerHost {
protected:
    // The capture's first button of the window, else any widget of it: the kind of widget that a pin points at.
    std::pair<QString, QWidget*> pathTarget(const QWidget* in = nullptr) const {
        const auto button = captured([](QWidget* widget) { return qobject_cast<QAbstractButton*>(widget); }, in);
        const auto any = button ? button : captured([](QWidget*) { return true; }, in);
        EXPECT_TRUE(any) << "The capture holds no widget of " << qPrintable(describe(in ? in : window.data()));
        return any.value_or(std::pair{QString(), nullptr});
    }

    // Shows an open pin on the anchor and closes it with a click, as a user would.
    void pinAndDismiss(const QString& anchor, QWidget* target) {
        ASSERT_TRUE(target);
        std::cout << "A pin on " << qPrintable(describe(target)) << " by \"" << qPrintable(anchor) << "\"\n";
        const QJsonObject pin = pinJson(anchor, {{"isOpenByDefault", true}, {"position", "bottom"}});
        sdk->show(strangerNudge(2, pin, "A stranger's pin", pinText));
        const auto shown = shownNudge(pinText);
        ASSERT_TRUE(shown) << "No pin on " << qPrintable(describe(target)) << " (" << qPrintable(anchor) << ")";
        savePicture(shown->first, "pin");
        EXPECT_EQ(describe(shown->first), describe(target->window())) << "The pin is not in its target's window";
        EXPECT_TRUE(areBeside(shown->second, frameIn(target, shown->first), 24))
            << "The pin at " << printed(shown->second) << " does not point at its target at "
            << printed(frameIn(target, shown->first));
        EXPECT_TRUE(shown->first->rect().contains(shown->second)) << "The pin leaves its window";
        ASSERT_TRUE(clickOurs("Close"));
        EXPECT_FALSE(findOurs(pinText)) << "The pin stayed after its close button was clicked";
        EXPECT_EQ(sdk->story(), QStringList({"Viewed 0", "Dismissed 0"}));
    }

    // Every uploaded path answers again, with the frame that was uploaded, in the window that the user had in front.
    void expectACaptureOf(const QWidget* front) const {
        int ofTheFrontWindow = 0;
        for (const InjectedSdk::Element& element : capture) {
            const QWidget* widget = ElementSelectorService::viewForPath(element.path);
            EXPECT_TRUE(widget) << "Nothing answers to the uploaded path " << qPrintable(element.path);
            if (!widget)
                continue;
            EXPECT_EQ(frameInWindow(widget), element.position) << qPrintable(element.path);
            ofTheFrontWindow += widget->window() == front;
        }
        EXPECT_EQ(ofTheFrontWindow, capture.size()) << "The capture is not all of " << qPrintable(describe(front));
        std::cout << "The selector uploaded " << capture.size() << " elements of " << qPrintable(describe(front))
                  << '\n';
    }
};

TEST_F(StrangerWindows, SelectorUploadsPathsThatResolve) {
    capture = sdk->capture();
    expectACaptureOf(window);
}

// The host restacks its widgets, as a dock's tab switch does: each path uploaded before names the same widget, and a
// capture afterwards uploads the same paths.
TEST_F(StrangerWindows, SelectorPathsOutlastRestacking) {
    capture = sdk->capture();
    QList<QPointer<QWidget>> named;
    for (const InjectedSdk::Element& element : capture)
        named << ElementSelectorService::viewForPath(element.path);
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (!widget->isWindow() && !isInOverlay(widget))
            widget->lower();
    QCoreApplication::processEvents();

    int lost = 0;
    for (qsizetype index = 0; index < capture.size(); ++index)
        lost += ElementSelectorService::viewForPath(capture[index].path) != named[index];
    EXPECT_EQ(lost, 0) << lost << " of " << capture.size() << " uploaded paths stop resolving after a restacking";
    QStringList before, after;
    for (const InjectedSdk::Element& element : capture)
        before << element.path;
    for (const InjectedSdk::Element& element : sdk->capture())
        after << element.path;
    EXPECT_EQ(after, before);
}

TEST_F(StrangerWindows, PinOnANamedButtonShowsAndIsDismissed) {
    QAbstractButton* button = findNamedButton(window);
    if (!button)
        GTEST_SKIP() << "No button of " << qPrintable(describe(window)) << " has an object name";
    pinAndDismiss(button->objectName(), button);
}

TEST_F(StrangerWindows, PinOnAPathShowsAndIsDismissed) {
    capture = sdk->capture();
    const auto [path, target] = pathTarget();
    pinAndDismiss(path, target);
}

// A marker on the right of any widget that the capture holds lies inside the window, and a click on it opens its
// tooltip: near the window's right edge it goes to the widget's left.
TEST_F(StrangerWindows, AMarkerBesideAnyWidgetLiesInsideTheWindowAndOpensItsTooltip) {
    capture = sdk->capture();
    int outside = 0;
    int closed = 0;
    for (qint64 id = 10; const InjectedSdk::Element& element : capture) {
        const QString title = "Marker " + QString::number(id);
        sdk->show(strangerNudge(id++, tooltipJson(element.path, {{"marker", markerJson()}}), title, pinText));
        const auto marker = findOurs("More information");
        if (!marker || !window->rect().contains(marker->frame)) {
            ++outside;
            ADD_FAILURE() << "The marker beside " << qPrintable(element.path) << " at " << printed(element.position)
                          << (marker ? " leaves its window, at " + printed(marker->frame) : " does not show");
        }
        if (marker && clickOurs("More information") && !findOurs(pinText)) {
            ++closed;
            ADD_FAILURE() << "A click on the marker beside " << qPrintable(element.path) << " opened no tooltip";
        }
        sdk->sdk.engagement->closeAll();
        advanceClock(1s);
    }
    std::cout << outside << " of " << capture.size() << " markers lie outside " << qPrintable(describe(window)) << ", "
              << closed << " opened no tooltip\n";
}

TEST_F(StrangerWindows, FocusIsWhereItWas) {
    ASSERT_TRUE(focusBefore) << "The host starts with no keyboard focus";
    capture = sdk->capture();
    expectFocusOn(focusBefore, "After the selector");
    const auto [path, target] = pathTarget();
    pinAndDismiss(path, target);
    expectFocusOn(focusBefore, "After the pin");
}

TEST_F(StrangerWindows, WidgetTreeIsTheSame) {
    capture = sdk->capture();
    const auto [path, target] = pathTarget();
    pinAndDismiss(path, target);
    expectTheHostAsItWas();
}

// The first push button of the front window that opens a modal dialog, run by QDialog::exec(), clicked as a user
// would; in that dialog, while it is open: the selector, a pin on one of its widgets, and the dialog's focus.
TEST_F(StrangerWindows, SelectorAndPinWorkInAModalDialog) {
    capture = sdk->capture();
    const auto button =
        captured([](QWidget* widget) { return qobject_cast<QPushButton*>(widget) && widget->isEnabled(); });
    if (!button)
        GTEST_SKIP() << qPrintable(describe(window)) << " has no push button";
    QPointer<QWidget> dialog;
    bool opened = false;
    const auto inTheDialog = [&] {
        dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        opened = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        std::cout << qPrintable(describe(button->second)) << " opened " << qPrintable(describe(dialog)) << '\n';
        capture = sdk->capture();
        expectACaptureOf(dialog);
        // Without a capture, a pin by name still shows whether pins work in the dialog.
        QWidget* named = findNamedWidget(dialog);
        const auto [path, target] =
            capture.isEmpty() && named ? std::pair{named->objectName(), named} : pathTarget(dialog);
        pinAndDismiss(path, target);
        expectFocusOn(focus, "In the dialog");
    };
    const auto closeTheDialog = [&] {
        if (dialog)
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        settle();
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "Escape did not close " << qPrintable(describe(dialog));
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
            else
                dialog->close();
        }
    };
    settle();
    QWidget* clicked = button->second;
    // A click gives the button the focus, which Qt hands back to it when the dialog closes.
    const QWidget* focusAfter = clicked->focusPolicy() & Qt::ClickFocus ? clicked : QApplication::focusWidget();
    // The dialog's own event loop runs this, inside the click.
    QTimer::singleShot(0, [&] {
        inTheDialog();
        closeTheDialog();
    });
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, clicked->mapTo(window, clicked->rect().center()));
    settle();
    if (!opened)
        GTEST_SKIP() << qPrintable(describe(clicked)) << " opens no modal dialog";
    // Without a window manager nothing activates the window again when the dialog goes; one would, and Qt then
    // gives the focus to the window's own focus widget.
    if (!QApplication::activeWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    expectFocusOn(focusAfter, "After the dialog");
}

// Each round types a word and pastes one with Ctrl+V into whatever has the focus, as a user who has not clicked
// elsewhere would, and tells what reached the editor.
TEST_F(StrangerWindows, TypingWorksBeforeDuringAndAfterANudge) {
    QWidget* editor = findEditor(window);
    if (!editor)
        GTEST_SKIP() << qPrintable(describe(window)) << " has no editor";
    capture = sdk->capture();
    const auto [path, target] = pathTarget();
    ASSERT_TRUE(target);
    const ViewProbe keyboard(*window);
    clickAsAUser(editor);
    keyboard.pressKey(Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText("+pasted");
    const auto round = [&](const QString& word) {
        const QString before = textOf(editor);
        keyboard.type(word);
        keyboard.pressKey(Qt::Key_V, Qt::ControlModifier);
        const QString after = textOf(editor);
        return after.startsWith(before) ? after.sliced(before.size()) : "the editor's text changed to: " + after;
    };

    QStringList reached{round("before")};
    const QJsonObject pin = pinJson(path, {{"isOpenByDefault", true}, {"position", "bottom"}});
    sdk->show(strangerNudge(2, pin, "A stranger's pin", pinText));
    EXPECT_TRUE(shownNudge(pinText)) << "No pin on " << qPrintable(describe(target));
    reached << round("during");
    clickOurs("Close");
    reached << round("after");
    EXPECT_EQ(reached, QStringList({"before+pasted", "during+pasted", "after+pasted"}))
        << "The focus ended on " << qPrintable(describe(QApplication::focusWidget()));
}

} // namespace
} // namespace kestrelon::test
