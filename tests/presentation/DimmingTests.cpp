/*
 * Checks which parts of the window a nudge dims and which input it keeps from the host: clicks,
 * the wheel, keys and the view of a screen reader. Each test shows nudges over the host window,
 * then reads pixels, clicks at fixed points and looks at the recorded engagement calls. Dismissing
 * a modal and removing it are separate steps here: a click or a key records the dismissal, and
 * closeStep() then takes the nudge away, with the dimming fading a little longer.
 */
#include "PresentationTest.h"

#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using Dimming = PresentationTest;

// Near the bottom left of the 390 by 844 window, where a centred nudge or one at the top does not
// reach, so a pixel here shows the dimming or the host and nothing else.
constexpr QPoint corner(5, 830);

TEST_F(Dimming, ClicksBesideANudgeAndOnItsShadowReachTheHost) {
    // The button now fills the window, so every click that gets through is counted.
    host->primaryButton->setParent(host.get());
    host->primaryButton->setGeometry(host->rect());
    host->primaryButton->show();
    const QJsonObject formFactors[]{popoverJson("center"), bannerJson("top"),
                                    tooltipJson("row8", {{"marker", markerJson("icon", {{"icon", "helpCircle"}})}})};
    for (const QJsonObject& formFactor : formFactors) {
        SCOPED_TRACE(formFactor["type"].toString().toStdString());
        show(1, formFactor);
        // A tooltip with a marker opens when the marker is clicked; the other two have no marker
        // and are open already.
        if (const MarkerView* marker = controller(1)->markerView())
            screen.click(marker->frame().center());
        ASSERT_TRUE(isShown(1));
        // bottom() is the last row inside the frame, so + 2 is the second row below it.
        const QPoint onShadow(frameOf(1).left() + 30, frameOf(1).bottom() + 2);
        // A pixel that differs from the host drawn alone proves that the shadow is painted here.
        // Without this check, the click below could pass simply because nothing was there.
        EXPECT_NE(screen.pixel(onShadow), snapshot(host.get()).pixelColor(onShadow));
        EXPECT_TRUE(clickReachesHost(corner));
        EXPECT_FALSE(clickReachesHost(frameOf(1).center()));
        EXPECT_TRUE(clickReachesHost(onShadow));
    }
}

TEST_F(Dimming, AModalKeepsClicksTheWheelAndKeysFromTheHost) {
    host->nameField->setFocus();
    const Nudge nudge = show(1, modalJson(), {buttonJson("Next")});
    EXPECT_TRUE(isDimmedAt(corner));
    EXPECT_FALSE(clickReachesHost());
    // Over the dimming, and over the modal, which has nothing to scroll but lies on the dimming.
    screen.wheel(frameInWindow(host->rows[1]).center(), 200);
    // If the modal did not lie over the scroll area, the wheel would have nothing to scroll there
    // and the check of the scroll bar would prove nothing.
    ASSERT_TRUE(frameInWindow(host->scrollArea->viewport()).contains(frameOf(1).center()));
    screen.wheel(frameOf(1).center(), 200);
    EXPECT_EQ(host->scrollArea->verticalScrollBar()->value(), 0);
    // Typing before each Tab tries the keys at several stops, so the focus must not slip out to
    // the name field at any of them.
    for (int i = 0; i < 6; ++i) {
        screen.type("x");
        screen.pressKey(Qt::Key_Tab);
    }
    EXPECT_EQ(host->nameField->text(), "");
    EXPECT_THAT(engagement.calls, ElementsAre());

    screen.pressKey(Qt::Key_Escape);
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    closeStep(nudge);
    // The focus returns as soon as the step is closed, while the dimming is still fading; 0.1
    // seconds later the overlay is empty.
    EXPECT_TRUE(host->nameField->hasFocus());
    EXPECT_TRUE(isDimmedAt(corner));
    advanceClock(0.1s);
    EXPECT_THAT(overlayWidgets(), ElementsAre());
    EXPECT_TRUE(clickReachesHost());

    host->nameField->setFocus();
    show(2, popoverJson());
    // Unlike the modal, a popover leaves the keyboard focus with the host.
    EXPECT_TRUE(host->nameField->hasFocus());
}

TEST_F(Dimming, ATapOutsideDismissesWhereThatIsAllowed) {
    const Nudge nudge = show(1, modalJson({{"canClickOutsideToClose", true}}));
    // A click on the modal itself is not outside, so nothing is recorded.
    screen.click(frameOf(1).center());
    EXPECT_THAT(engagement.calls, ElementsAre());
    // The click that dismisses is used up by the dimming and does not also press the button
    // beneath it.
    EXPECT_FALSE(clickReachesHost());
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));

    closeStep(nudge);
    // The dimming is still fading here, and a second click on it must not record a second
    // dismissal.
    screen.click(corner);
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
}

TEST_F(Dimming, EachVariantTakesOnlyItsOwnDimmingAndModalityAway) {
    const Nudge banner = show(1, bannerJson());
    const Nudge first = show(2, modalJson());
    const QColor dimmedOnce = screen.pixel(corner);
    const Nudge second = show(3, modalJson());
    show(4, pinJson("row3", {{"isOpenByDefault", true}}));
    // Two modals are open, yet the corner is as dark as with one: dimming does not add up. The
    // banner and the open pin without a mask add none either.
    EXPECT_EQ(screen.pixel(corner), dimmedOnce);

    // After both are closed the first modal is still there, so the dimming and the hiding of the
    // host must both remain.
    for (const Nudge& nudge : {banner, second}) {
        closeStep(nudge);
        advanceClock(1s);
        EXPECT_EQ(screen.pixel(corner), dimmedOnce);
        EXPECT_TRUE(accessibilityElementsHidden(host.get()));
    }

    // The next step is no modal, and other nudges remain.
    show(first.variantId, popoverJson("center"));
    EXPECT_FALSE(isDimmedAt(corner));
    EXPECT_FALSE(accessibilityElementsHidden(host.get()));
}

// A screen reader holds the window's accessible object for as long as the window lives, modal or not.
TEST_F(Dimming, AModalHidesTheHostFromScreenReadersAndTheWindowsAccessibleObjectLivesOn) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(host.get());
    ASSERT_TRUE(window);
    const QAccessible::Role role = window->role();
    const QAccessible::Id id = QAccessible::uniqueId(window);
    // Asks the interface afresh on each call, since the list of children changes when a modal
    // comes or goes.
    const auto children = [&] {
        QObjectList objects;
        for (int index = 0; index < window->childCount(); ++index)
            objects << window->child(index)->object();
        return objects;
    };
    // A widget counts as reachable if it is a direct child of the window or lies anywhere below
    // one.
    const auto reaches = [&](const QWidget* widget) {
        return std::ranges::any_of(children(), [&](const QObject* child) {
            return child == widget || qobject_cast<const QWidget*>(child)->isAncestorOf(widget);
        });
    };
    ASSERT_TRUE(reaches(host->nameField));

    // The second round shows that the host comes back whole after the first and can be hidden
    // again.
    for (int round = 0; round < 2; ++round) {
        const Nudge nudge = show(1, modalJson(), {buttonJson("Next")});
        ASSERT_TRUE(accessibilityElementsHidden(host.get()));
        EXPECT_FALSE(reaches(host->nameField));
        EXPECT_TRUE(reaches(controller(1)->view()));
        EXPECT_EQ(window->indexOfChild(window->child(0)), 0);
        closeStep(nudge);
        advanceClock(1s);
        ASSERT_FALSE(accessibilityElementsHidden(host.get()));
        // The pointer, the id and the role must all survive, because a client may have kept any of
        // them from before the modal.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(host.get()), window);
        EXPECT_EQ(QAccessible::uniqueId(window), id);
        EXPECT_EQ(window->role(), role);
        EXPECT_TRUE(window->isValid());
        EXPECT_TRUE(reaches(host->nameField));
    }
}

TEST_F(Dimming, AMaskedPinLeavesAHoleThatFollowsItsTargetAndFoldsWithThePin) {
    show(1, pinJson("row6", {{"isOpenByDefault", true},
                             {"isShowingMask", true},
                             {"position", "bottom"},
                             {"pointer", QJsonObject{{"type", "beacon"}}}}));
    // A point 8 pixels inside the row's top left corner, worked out anew on each call so that it
    // moves with the scrolling.
    const auto inRow = [&](int row) { return frameInWindow(host->rows[row]).topLeft() + QPoint(8, 8); };
    EXPECT_FALSE(isDimmedAt(inRow(6)));
    EXPECT_TRUE(isDimmedAt(inRow(4)));

    // Scrolling moves row 6 away from where the hole was first cut, so a hole that stayed behind
    // would leave the row dimmed.
    host->scrollArea->verticalScrollBar()->setValue(90);
    settle();
    EXPECT_FALSE(isDimmedAt(inRow(6)));
    EXPECT_TRUE(isDimmedAt(inRow(5)));

    screen.click(controller(1)->pointerView()->frame().center());
    // Folded by the click on its pointer, the pin must not get its mask back when the positions
    // are updated.
    manager().updateAllNudgePositions();
    EXPECT_FALSE(isDimmedAt(corner));
    EXPECT_FALSE(accessibilityElementsHidden(host.get()));
    EXPECT_TRUE(clickReachesHost());

    screen.click(controller(1)->pointerView()->frame().center());
    EXPECT_TRUE(isDimmedAt(corner));
    // Folding and unfolding are not dismissals, so nothing has been recorded.
    EXPECT_THAT(engagement.calls, ElementsAre());
}

} // namespace
} // namespace kestrelon::test
