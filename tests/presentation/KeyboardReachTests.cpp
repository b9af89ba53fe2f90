// Every nudge by keyboard alone: F6 and Shift+F6 between the host and the nudges of its window, Escape to close or
// fold, and the focus back where the user had it.

#include "PresentationTest.h"

#include "platform/host/ScreenReader.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// True when the focus is on the view itself or on a widget nested in it, so a test need not know
// which child took it. A null view, or no focused widget at all, gives false and not a crash, so a
// lookup that finds nothing can be passed straight in.
bool hasFocusIn(const QWidget* view) {
    const QWidget* focused = QApplication::focusWidget();
    return view && focused && (view == focused || view->isAncestorOf(focused));
}

// Adds to the presentation fixture a host that binds Escape for itself, and lookups that turn a
// nudge's id into the widget that should hold the focus.
class KeyboardReach : public PresentationTest {
protected:
    KeyboardReach() {
        // A key that reaches the host's own binding while the focus is ours is a fault.
        QObject::connect(host->addAction("Cancel", QKeySequence(Qt::Key_Escape)), &QAction::triggered,
                         [this] { ++hostEscapes; });
        // The user starts in this field, so a test that says the focus goes back has a known
        // widget to compare with.
        host->nameField->setFocus();
    }

    // Null when the id has no active view. The map is searched anew on each call, so the answer
    // follows a nudge that was removed or drawn again.
    QWidget* viewOf(qint64 variantId) const {
        const auto found = manager().activeNudgeViews().find(variantId);
        return found == manager().activeNudgeViews().end() ? nullptr : found->second.viewController->view();
    }

    // Null for a nudge without a marker, such as a pin: its beacon hangs on the pointer view, and
    // callers have to look there instead.
    QWidget* markerOf(qint64 variantId) const {
        const MarkerView* marker = controller(variantId) ? controller(variantId)->markerView() : nullptr;
        return marker ? marker->touchArea() : nullptr;
    }

    // Renders one step with a text and a button. The caller keeps the returned nudge to pass to
    // closeStep, which plays the engine's answer to a dismissal.
    Nudge showKind(qint64 variantId, const QJsonObject& formFactor, const QJsonObject& extra = {}) {
        const Nudge nudge =
            makeNudge(variantId, {stepJson(formFactor, {markdownJson("Hello"), buttonJson("Next")})}, extra);
        render(nudge);
        return nudge;
    }

    // Activations of the host's own Escape action. Tests expect it to stay 0 even after several
    // presses, since each press belongs to a nudge or its sign.
    int hostEscapes = 0;
};

struct Kind {
    std::string name;
    QJsonObject formFactor;
    QJsonObject nudge = {};
    // Whether the nudge takes the focus as it shows. Such a kind needs no F6 to get in, and the
    // host's field gets none of the typing.
    bool isModal = false;
};

TEST_F(KeyboardReach, F6ReachesEveryKindEscapeClosesOrFoldsItAndTheFocusGoesBack) {
    const QJsonObject marker{{"marker", markerJson("icon", {{"icon", "helpCircle"}})}};
    const Kind kinds[]{
        {"modal", modalJson(), {}, true},
        {"carousel", modalJson(), {{"isCarousel", true}}, true},
        {"popover", popoverJson("center")},
        {"banner", bannerJson("top")},
        {"pin", pinJson("row1", {{"isOpenByDefault", true}})},
        {"card", cardJson("primaryButton")},
        {"tooltip", tooltipJson("row8", marker)},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The checks below compare the whole list of calls, so a "dismiss 1" left from the kind
        // before would fail this one.
        engagement.calls.clear();
        host->nameField->setFocus();
        host->nameField->clear();
        const Nudge nudge = showKind(1, kind.formFactor, kind.nudge);
        QWidget* view = viewOf(1);
        ASSERT_TRUE(view);
        if (kind.isModal) {
            EXPECT_TRUE(hasFocusIn(view));
        } else {
            // It comes up without taking the user's typing.
            screen.type("a");
            EXPECT_EQ(host->nameField->text(), "a");
            // For six of the seven kinds this one press or none leads into the view. The tooltip
            // starts folded, so here the press lands on its marker.
            screen.pressKey(Qt::Key_F6);
        }
        const QWidget* marker = markerOf(1);
        if (kind.name == "tooltip") {
            // Folded, the tooltip is reached by its marker, which opens it as a click does.
            ASSERT_TRUE(marker);
            EXPECT_TRUE(hasFocusIn(marker));
            screen.pressKey(Qt::Key_Space);
            ASSERT_TRUE(isShown(1));
            // Opening the tooltip leaves the focus on the marker, so it takes one more F6 to move
            // into the view.
            screen.pressKey(Qt::Key_F6);
            EXPECT_TRUE(hasFocusIn(view));
            screen.pressKey(Qt::Key_Escape);
            // Folding hides the view and does not destroy it, which is why the pointer taken
            // before can still be asked.
            EXPECT_FALSE(view->isVisible());
            EXPECT_TRUE(hasFocusIn(marker));
            // Escape on the marker leaves it.
            screen.pressKey(Qt::Key_Escape);
            EXPECT_EQ(QApplication::focusWidget(), host->nameField);
            // Neither folding nor leaving the marker is a dismissal, so the engine hears nothing.
            EXPECT_THAT(engagement.calls, ElementsAre());
            // The folded tooltip is still active. It is removed by hand because the next kind uses
            // id 1 again.
            manager().removeAllNudgeViews();
        } else {
            EXPECT_TRUE(hasFocusIn(view));
            screen.savePng(QString::fromStdString("keys-focus-" + kind.name));
            screen.type("b");
            // The "b" has to stay in the nudge. The field then holds just the "a" typed before F6,
            // or nothing for a modal, where no "a" was typed.
            EXPECT_EQ(host->nameField->text(), kind.isModal ? "" : "a");
            screen.pressKey(Qt::Key_Escape);
            // Escape only reports the dismissal. The test closes the step itself, as the engine
            // would, and looks at the focus after that.
            EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
            closeStep(nudge);
            EXPECT_EQ(QApplication::focusWidget(), host->nameField);
        }
        EXPECT_EQ(hostEscapes, 0);
        // Typing shows that the field gets keys again, which is more than being named as the focus
        // widget.
        screen.type("c");
        EXPECT_TRUE(host->nameField->text().endsWith("c"));
        advanceClock(1s);
    }
}

// Escape on the sign means what it means in the nudge: a tooltip folds back into its marker, a pin closes. On a sign
// whose nudge is folded, it leaves the sign.
TEST_F(KeyboardReach, EscapeOnAnOpenNudgesSignMeansWhatItMeansInTheNudge) {
    const struct {
        std::string name;
        QJsonObject formFactor;
        // True where Escape dismisses the nudge, false where it folds it back into its sign.
        bool closes;
    } cases[]{
        {"marker", tooltipJson("row8", {{"marker", markerJson("icon", {{"icon", "helpCircle"}})}}), false},
        {"beacon", pinJson("row1", {{"pointer", QJsonObject{{"type", "beacon"}}}}), true},
    };
    for (const auto& [name, formFactor, closes] : cases) {
        SCOPED_TRACE(name);
        engagement.calls.clear();
        host->nameField->setFocus();
        const Nudge nudge = showKind(1, formFactor);
        screen.pressKey(Qt::Key_F6);
        // The tooltip's sign is its marker. The pin has none, so its sign is the beacon of the
        // pointer view.
        QWidget* sign = markerOf(1) ? markerOf(1) : controller(1)->pointerView()->touchArea();
        ASSERT_TRUE(hasFocusIn(sign));
        screen.pressKey(Qt::Key_Return);
        ASSERT_TRUE(isShown(1));
        // The nudge is open but the focus is still on the sign, so the Escape below is pressed
        // outside the nudge's view. That is the case under test.
        ASSERT_TRUE(hasFocusIn(sign));

        screen.pressKey(Qt::Key_Escape);
        if (closes) {
            EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
            closeStep(nudge);
        } else {
            EXPECT_FALSE(viewOf(1)->isVisible());
            EXPECT_TRUE(hasFocusIn(sign));
            EXPECT_THAT(engagement.calls, ElementsAre());
            // The first Escape folded the tooltip and kept the focus on the sign. This second one
            // finds it folded and gives the focus back to the host.
            screen.pressKey(Qt::Key_Escape);
            manager().removeAllNudgeViews();
        }
        EXPECT_EQ(QApplication::focusWidget(), host->nameField);
        EXPECT_EQ(hostEscapes, 0);
        advanceClock(1s);
    }
}

// What a screen reader says of each kind: its role, and the name that it reads out when the nudge shows or has the
// focus. Announcements read the nudge's texts as sentences.
TEST_F(KeyboardReach, ScreenReadersReadEachKindByItsRoleAndName) {
    // The role defaults to a notification, and the modal kinds override it with a dialog. A dialog
    // is named by its title alone, or by its text when the title is empty, so "" gives "Hello".
    // The others join title and text as sentences: "Title" gains a full stop, while "Why?" keeps
    // its own mark. Markdown signs are dropped, so "Page *one*" is read as "Page one".
    struct Case {
        std::string name;
        QJsonObject formFactor;
        QString title;
        QJsonObject nudge = {};
        QAccessible::Role role = QAccessible::Notification;
        QString spoken = {};
    };
    const QJsonObject marker{{"marker", markerJson("icon", {{"icon", "helpCircle"}})}};
    const Case cases[]{
        {"modal", modalJson(), "Welcome", {}, QAccessible::Dialog, "Welcome"},
        {"modal without a title", modalJson(), "", {}, QAccessible::Dialog, "Hello"},
        {"carousel", modalJson(), "Page *one*", {{"isCarousel", true}}, QAccessible::Dialog, "Page one"},
        {"survey", modalJson(), "How was it?", {{"type", "survey"}}, QAccessible::Dialog, "How was it?"},
        {"popover", popoverJson("center"), "Title", {}, QAccessible::Notification, "Title. Hello"},
        {"banner",
         bannerJson("top"),
         "Click New to add someone.",
         {},
         QAccessible::Notification,
         "Click New to add someone. Hello"},
        {"tooltip", tooltipJson("row8", marker), "Why?", {}, QAccessible::Notification, "Why? Hello"},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.name);
        host->nameField->setFocus();
        render(makeNudge(
            1, {stepJson(kind.formFactor, {markdownJson("Hello"), buttonJson("Next")}, {{"title", kind.title}})},
            kind.nudge));
        settle();
        // Of these cases only the tooltip has a marker. Its name is checked while folded, then F6
        // and Return open it so that the view below is queried while it shows.
        if (QWidget* sign = markerOf(1)) {
            // The marker is a button named by what it opens, folded or open.
            const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(sign);
            EXPECT_EQ(accessible->role(), QAccessible::Button);
            EXPECT_EQ(accessible->text(QAccessible::Name), kind.spoken);
            screen.pressKey(Qt::Key_F6);
            screen.pressKey(Qt::Key_Return);
            ASSERT_TRUE(isShown(1));
        }
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(viewOf(1));
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), kind.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), kind.spoken);
        manager().removeAllNudgeViews();
        advanceClock(1s);
    }
}

TEST_F(KeyboardReach, AFoldedPinIsReachedByItsBeaconWhichOpensIt) {
    // Without isOpenByDefault the pin starts folded behind its beacon, which the two assertions
    // below make sure of before any key is pressed.
    const Nudge nudge = showKind(1, pinJson("row1", {{"pointer", QJsonObject{{"type", "beacon"}}}}));
    ASSERT_FALSE(viewOf(1)->isVisible());
    ASSERT_TRUE(controller(1)->pointerView());
    screen.pressKey(Qt::Key_F6);
    EXPECT_TRUE(hasFocusIn(controller(1)->pointerView()->touchArea()));
    screen.pressKey(Qt::Key_Space);
    EXPECT_TRUE(isShown(1));
    screen.pressKey(Qt::Key_F6);
    EXPECT_TRUE(hasFocusIn(viewOf(1)));
    screen.pressKey(Qt::Key_Escape);
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    closeStep(nudge);
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
}

TEST_F(KeyboardReach, EscapeInANudgeThatTheUserMayNotCloseGivesTheFocusBackAndClosesNothing) {
    const Nudge nudge =
        makeNudge(1, {stepJson(popoverJson("center"), {buttonJson("Next")})}, {{"isDismissible", false}});
    render(nudge);
    screen.pressKey(Qt::Key_F6);
    EXPECT_TRUE(hasFocusIn(viewOf(1)));
    // With isDismissible false, Escape still counts as handled: the focus leaves, the nudge stays,
    // and neither the engine nor the host's binding hears of the key.
    screen.pressKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
    EXPECT_TRUE(isShown(1));
    EXPECT_THAT(engagement.calls, ElementsAre());
    EXPECT_EQ(hostEscapes, 0);
}

// A nudge that Escape dismissed and that the engine closed is quiet about one more close of it only until it is drawn
// again: a close of it that then finds nothing is a fault, and says so.
TEST_F(KeyboardReach, AnEscapedNudgeDrawnAgainIsNoLongerTakenForClosedAlready) {
    const Nudge nudge = showKind(1, popoverJson("center"));
    screen.pressKey(Qt::Key_F6);
    screen.pressKey(Qt::Key_Escape);
    ASSERT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    // This close follows the Escape and must be quiet. Drawing the nudge again ends that grace, so
    // of the two closes at the end the first finds the new view and the second finds nothing. One
    // warning in all proves the three outcomes together.
    closeStep(nudge);
    render(nudge);
    ASSERT_TRUE(isShown(1));
    closeStep(nudge);
    closeStep(nudge);
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).filter("nudge is no longer active").size(), 1);
}

TEST_F(KeyboardReach, EscapeInANudgeInTheHostsDialogClosesTheNudgeAndLeavesTheDialogOpen) {
    auto* dialog = named<QDialog>("settings", host.get());
    auto* button = named<QPushButton>("apply", "Apply");
    (new QVBoxLayout(dialog))->addWidget(button);
    dialog->setModal(true);
    dialog->resize(390, 600);
    showAndActivate(*dialog);
    button->setFocus();
    // Keys have to be sent to the dialog's window, because the fixture's own probe works on the
    // host.
    const ViewProbe inDialog(*dialog);
    const Nudge nudge = showKind(1, bannerJson("top"));
    ASSERT_EQ(viewOf(1)->window(), dialog);
    inDialog.pressKey(Qt::Key_F6);
    EXPECT_TRUE(hasFocusIn(viewOf(1)));
    inDialog.pressKey(Qt::Key_Escape);
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    // A QDialog closes on Escape by itself, so its being open shows that the nudge kept the key.
    EXPECT_TRUE(dialog->isVisible());
    closeStep(nudge);
    EXPECT_EQ(QApplication::focusWidget(), button);
    // The dialog goes last, since the nudge lived in its window and the button that gets the focus
    // back is its child.
    delete dialog;
}

// A table view keeps Tab for itself, so F6 is the way in and out.
TEST_F(KeyboardReach, F6GoesFromATableThroughTheNudgesNewestFirstAndBackShiftF6TheOtherWay) {
    auto* table = new QTableWidget(3, 2);
    host->homeLayout->insertWidget(0, table);
    table->setFocus();
    // Marks a cell other than the first, so the checks at the end can tell whether F6 moved the
    // table's selection.
    table->setCurrentCell(1, 1);
    showKind(1, popoverJson("center"));
    showKind(2, bannerJson("top"));
    ASSERT_EQ(QApplication::focusWidget(), table);

    // Three presses make one full round: two nudges and the host. Each stop is noted as the view
    // that holds the focus, or else as the focused widget itself. A round ends on the table, so
    // the next one can start from there.
    const auto walk = [&](Qt::KeyboardModifiers modifiers) {
        QList<const QWidget*> reached;
        for (int i = 0; i < 3; ++i) {
            screen.pressKey(Qt::Key_F6, modifiers);
            reached << (hasFocusIn(viewOf(1))   ? viewOf(1)
                        : hasFocusIn(viewOf(2)) ? viewOf(2)
                                                : QApplication::focusWidget());
        }
        return reached;
    };
    EXPECT_THAT(walk({}), ElementsAre(viewOf(2), viewOf(1), table));
    EXPECT_THAT(walk(Qt::ShiftModifier), ElementsAre(viewOf(1), viewOf(2), table));
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->currentColumn(), 1);
}

TEST_F(KeyboardReach, TheHostsOwnF6BindingWins) {
    for (const bool isAction : {true, false}) {
        SCOPED_TRACE(isAction ? "action" : "shortcut");
        int hostF6 = 0;
        // Declared after the counter that the lambdas capture by reference, so it is destroyed
        // first. Deleting the binding also takes it from its parent, the host, so it is not
        // deleted twice.
        std::unique_ptr<QObject> binding;
        if (isAction) {
            auto* action = new QAction("Next pane", host.get());
            action->setShortcut(Qt::Key_F6);
            host->addAction(action);
            QObject::connect(action, &QAction::triggered, [&] { ++hostF6; });
            binding.reset(action);
        } else {
            auto* shortcut = new QShortcut(Qt::Key_F6, host.get());
            QObject::connect(shortcut, &QShortcut::activated, [&] { ++hostF6; });
            binding.reset(shortcut);
        }
        host->nameField->setFocus();
        showKind(1, popoverJson("center"));
        screen.pressKey(Qt::Key_F6);
        EXPECT_EQ(hostF6, 1);
        EXPECT_EQ(QApplication::focusWidget(), host->nameField);
        // With the host's binding gone, the same key in the same window now leads into the nudge.
        binding.reset();
        screen.pressKey(Qt::Key_F6);
        EXPECT_TRUE(hasFocusIn(viewOf(1)));
        manager().removeAllNudgeViews();
        advanceClock(1s);
    }
}

TEST_F(KeyboardReach, ScreenReadersHearOfANudgeThatComesUpBesideTheUsersWorkWithoutTheFocusMoving) {
    struct Heard {
        // Role and name are read while the event is delivered, as a reader would ask for them.
        // Reading them after the test's next step could give a later state.
        QAccessible::Event type;
        QWidget* view;
        QAccessible::Role role;
        QString name;
    };
    QList<Heard> heard;
    const Subscription listening = listenToScreenReaderEvents([&](QAccessible::Event type, QWidget* view) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
        heard << Heard{type, view, accessible ? accessible->role() : QAccessible::NoRole,
                       accessible ? accessible->text(QAccessible::Name) : QString()};
    });
    showKind(1, popoverJson("center"));
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
    // Other widgets may send events too, so the event is picked by both its type and its view.
    const auto announced = std::ranges::find_if(
        heard, [&](const Heard& event) { return event.type == QAccessible::ObjectShow && event.view == viewOf(1); });
    ASSERT_NE(announced, heard.end());
    // What AT-SPI readers speak when it shows.
    EXPECT_EQ(announced->role, QAccessible::Notification);
    EXPECT_EQ(announced->name, "Title. Hello");

    // A modal takes the focus, and the reader follows it there.
    heard.clear();
    showKind(2, modalJson());
    EXPECT_TRUE(hasFocusIn(viewOf(2)));
    // The list was cleared before the modal came up, so the popover's own show event does not
    // count here.
    EXPECT_TRUE(std::ranges::none_of(heard, [](const Heard& event) { return event.type == QAccessible::ObjectShow; }));
}

} // namespace
} // namespace kestrelon::test
