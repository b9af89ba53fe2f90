/*
 * Sends clicks, drags, wheel turns, keys and accessibility actions to views in a ViewHarness and
 * checks who answers. Handlers made by `note` append a name to the fixture's `events`, so the
 * order of the names shows which controls reacted and when. Scrolling is read from the frame of
 * the first row, and focus from Qt's focus widget.
 */
#include "harness/ViewHarness.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

class InputTest : public testing::Test {
protected:
    // The callback holds `this` and writes into `events` when it is called, so it must not be run
    // after the fixture is gone.
    Callback note(const QString& event) {
        return [this, event] { events << event; };
    }

    View button(const QString& name) { return Button(note(name), Text(name).frame({.width = 100, .height = 40})); }

    // Rows are 40 high without gaps, so row n covers n * 40 to n * 40 + 40; the scrolling test
    // counts on this.
    View rows(int count) {
        return VStack({.spacing = 0},
                      {ForEach(count, [this](int row) { return button(QString::number(row)).id(row); })});
    }

    QStringList events;
};

TEST_F(InputTest, AClickGoesToTheInnermostHandlerOfWhatIsInFront) {
    // Each view is centred in 300 by 200, so the click at (150, 100) hits its middle. A disabled
    // button still swallows the click, and an outer `disabled(false)` doesn't revive it. In the
    // last case the offsets leave the button at x 140 to 240, but the clip moves along to 175 to
    // 185, so the click falls on a part that is cut away.
    const std::pair<View, QStringList> cases[] = {
        {button("a").onTapGesture(note("around")), {"a"}},
        {button("a").disabled().disabled(false).onTapGesture(note("around")), {}},
        {button("a").disabled().overlay(ColorView(Qt::transparent).onTapGesture(note("catcher"))), {"catcher"}},
        {ZStack({button("a"), ColorView(Qt::transparent)}), {"a"}},
        {ZStack({button("a"), ColorView(Qt::transparent).contentShape()}), {}},
        {ZStack({button("a"), ColorView(Qt::red)}), {}},
        {ZStack({button("a"), button("b").opacity(0), button("c").allowsHitTesting(false), button("d").hidden()}),
         {"a"}},
        {ZStack({button("a"), button("b").offset({100, 0})}), {"a"}},
        {button("a").offset({40, 0}).frame({.width = 10}).offset({-30, 0}).clipped().offset({30, 0}), {}},
    };
    const ViewHarness screen(EmptyView(), {300, 200});
    for (const auto& [view, expected] : cases) {
        screen.setView(view);
        screen.click(QPointF(150, 100));
        // The exchange empties `events`, so no case sees the clicks of the one before.
        EXPECT_EQ(std::exchange(events, {}), expected);
    }
}

TEST_F(InputTest, ADragOrAReleaseElsewhereIsNoClick) {
    QPointF total;
    const ViewHarness screen(
        button("a").gesture({.isHorizontal = true, .onEnded = [&](QPointF moved) { total = moved; }}));
    const QPointF center = screen.frame("a").center();
    // The gesture is horizontal, so a vertical drag must leave `total` at zero and must not press
    // the button either.
    screen.drag(center, center + QPointF(0, 80));
    EXPECT_EQ(total, QPointF());
    screen.drag(center, center + QPointF(-32, 0));
    EXPECT_EQ(total, QPointF(-32, 0));
    EXPECT_THAT(events, ElementsAre());
    // A slip of 4 pixels still counts as a click, unlike the 32 before.
    screen.drag(center, center + QPointF(4, 0));
    EXPECT_THAT(events, ElementsAre("a"));
}

TEST_F(InputTest, TabWalksTheControlsInReadingOrderAndThenLeaves) {
    const ViewHarness screen(VStack({button("a"), button("off").disabled(), button("aside").accessibilityHidden(),
                                     TextField({.text = Binding<QString>::constant({}), .prompt = "field"}),
                                     Text("b").onTapGesture(note("b")).accessibilityRole(AccessibilityRole::button)}));
    auto* outside = new QLineEdit(&screen.window());
    outside->show();
    outside->setFocus();
    // Tab enters at "a", Space presses it, and the next Tab passes the disabled and the hidden
    // button and stops at the field. The second round presses "b" with Return and then leaves for
    // the line edit outside.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab})
        screen.pressKey(key);
    EXPECT_EQ(QApplication::focusWidget(), screen.find("field").widget);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab})
        screen.pressKey(key);
    EXPECT_EQ(QApplication::focusWidget(), outside);

    // With the focus trapped, Backtab comes in at the last control, "b", and Tab from there wraps
    // round to "a" instead of leaving.
    screen.host().trapFocus();
    for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space})
        screen.pressKey(key);
    EXPECT_THAT(events, ElementsAre("a", "b", "b", "a"));
}

TEST_F(InputTest, RightToLeftTabReadsARowFromTheRight) {
    const ViewHarness screen(EmptyView());
    screen.window().setLayoutDirection(Qt::RightToLeft);
    screen.setView(VStack({HStack({button("first"), button("second")}), button("below")}));
    screen.host().trapFocus();
    for (int press = 0; press < 3; ++press) {
        screen.pressKey(Qt::Key_Tab);
        screen.pressKey(Qt::Key_Space);
    }
    // "first" stands on the right, so the order of the events below is reading order and not left
    // to right.
    EXPECT_GT(screen.frame("first").left(), screen.frame("second").right());
    EXPECT_THAT(events, ElementsAre("first", "second", "below"));
}

TEST_F(InputTest, AScrollViewFollowsWheelDragAndFocusWithinItsContent) {
    const ViewHarness screen(ScrollView(rows(20)), {100, 200});
    const auto offset = [&] { return -screen.frame("0").top(); };
    screen.wheel({50, 100}, 90);
    EXPECT_EQ(offset(), 90);
    // The content follows the finger: 80 up adds 80 to the offset of 90. At 170, the top edge cuts
    // through row 4, which covers 160 to 200.
    screen.drag({50, 150}, {50, 70});
    EXPECT_EQ(offset(), 170);
    screen.click(QPointF(50, 0));
    EXPECT_THAT(events, ElementsAre("4"));
    screen.wheel({50, 100}, 5000);
    // Twenty rows are 800 high in a view of 200, so the offset stops at 600.
    EXPECT_EQ(offset(), 600);

    // Focus that arrives by Tab goes to the first row, which must be scrolled back into sight.
    screen.host().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(offset(), 0);
    screen.wheel({50, 100}, 200);
    EXPECT_EQ(offset(), 200);
    screen.setView(ScrollView(rows(6)));
    // Six rows are 240 high, so the kept offset of 200 is pulled back to 40.
    EXPECT_EQ(offset(), 40);
}

TEST_F(InputTest, AScreenReaderReadsAndOperatesTheControls) {
    // The toggle's state decides whether the button exists, so switching it on removes the button
    // from the tree.
    const ViewHarness screen(Body([this](const Environment& env) {
        const Binding<bool> isOn = env.state(false);
        return VStack({HStack({Symbol("star"), Text("one"), Text("two")}).accessibilityCombined(),
                       Toggle(isOn, Text("switch")), *isOn ? EmptyView() : button("a").accessibilityLabel("renamed"),
                       TextField({.text = Binding<QString>::constant("typed"), .prompt = "field"})});
    }));
    const QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&screen.host());
    QStringList names;
    for (int index = 0; index < host->childCount(); ++index)
        names << host->child(index)->text(QAccessible::Name);
    ASSERT_THAT(names, ElementsAre("one, two", "switch", "renamed", "field"));
    EXPECT_EQ(host->child(3)->text(QAccessible::Value), "typed");

    QAccessibleInterface* toggle = host->child(1);
    QAccessibleInterface* pushButton = host->child(2);
    EXPECT_EQ(pushButton->role(), QAccessible::Button);
    // `rect` and `childAt` both use screen coordinates, so the centre needs no mapping.
    EXPECT_EQ(host->childAt(pushButton->rect().center().x(), pushButton->rect().center().y()), pushButton);
    // The button goes first, since pressing the toggle takes it away. Afterwards its interface
    // must report itself invalid.
    for (QAccessibleInterface* control : {pushButton, toggle})
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_THAT(events, ElementsAre("a"));
    EXPECT_TRUE(toggle->state().checked);
    EXPECT_FALSE(pushButton->isValid());
}

} // namespace
} // namespace kestrelon::test
