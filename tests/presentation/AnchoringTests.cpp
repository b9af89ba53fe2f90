/*
 * Checks that pins, tooltips and cards tied to a host widget appear where they should, follow that
 * widget, and stay away once it or they are gone. A test shows a nudge, changes the host by
 * scrolling, resizing, renaming or deleting widgets, and then reads the resulting frames, overlay
 * widgets and recorded engine calls. Some tests replace the engine's positioning function with a
 * scripted promise, which has to be in place before the nudge is shown. Changes to the host need
 * settle() before frames are read, and delayed work runs only when the test advances the clock.
 */
#include "PresentationTest.h"

#include "platform/host/Views.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The tests show their nudge under id 1, which is why the helpers that read a frame or a
// controller take no id.
class Anchoring : public PresentationTest {
protected:
    static QJsonObject openPin(const QString& anchor, const QJsonObject& extra = {}) {
        return pinJson(anchor, merged({{"isOpenByDefault", true}, {"position", "bottom"}}, extra));
    }
    static QJsonObject iconTooltip() {
        return tooltipJson("row6", {{"marker", markerJson("icon", {{"icon", "helpCircle"}})},
                                    {"pointer", QJsonObject{{"type", "arrow"}}}});
    }

    // The engine records its questions from now on, and answers each with this expression.
    void answerWith(const QString& expression) const {
        // The expression becomes part of the function's body, so it is evaluated anew for each
        // question and may read globals that a test sets later. A further call empties the record.
        engagement.engine->evaluate("globalThis.asked = []; globalThis.pinPositioning = { position: (...question) => "
                                    "{ asked.push(question); return " +
                                    expression + "; } };");
    }
    // Each entry is the argument list of one call, so questions()[0] holds the target's rectangle
    // first, then the pin's, the bounds, the position and the alignment.
    QJsonArray questions() const {
        return json(engagement.engine->evaluateToString("JSON.stringify(asked)").value_or("")).toArray();
    }

    void scrollTo(int offset) const {
        host->scrollArea->verticalScrollBar()->setValue(offset);
        settle();
    }
    // From the middle of the target's lower edge to the middle of the pin's upper one.
    QPoint offsetBelow(const QWidget* target) const {
        // QRect::center() rounds to whole pixels, so halving the distance forgives one pixel: 1 /
        // 2 is 0, while 2 / 2 is 1. The sign is dropped, so x doesn't tell left from right.
        // QRect::bottom() is the last row inside the rectangle, so a pin that touches its target
        // gives y = 1.
        const QRect anchor = frameInWindow(target);
        return {std::abs(frameOf(1).center().x() - anchor.center().x()) / 2, frameOf(1).top() - anchor.bottom()};
    }
    void tapMarker() const { screen.click(controller(1)->markerView()->frame().center()); }
};

TEST_F(Anchoring, TheEngineIsAskedOnceForTheSameInputsAndItsAnswerIsApplied) {
    simulateSafeAreaInsets(host.get(), {0, 47, 0, 34});
    answerWith("Promise.resolve({ x: 12, y: 300, placement: 'sideways', isHidden: 'yes' })");
    show(1, pinJson("primaryButton", {{"isOpenByDefault", true}}));
    // Nothing has changed since the pin was shown, so this pass must do without a second question.
    manager().repositionAnchoredNudges();
    settle();

    const auto rect = [](const QRect& r) {
        return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
    };
    // The pin's own rectangle is sent at the origin, since only its size is known before the
    // answer. The bounds start at y 47, the top inset set above.
    const QJsonValue question = QJsonArray{rect(frameInWindow(host->primaryButton)), rect({{}, frameOf(1).size()}),
                                           rect({0, 47, 390, 810}), "auto", "center"};
    // The expected array has a single element, so a repeated question would fail the comparison as
    // surely as a wrong one.
    EXPECT_EQ(questions(), QJsonArray() << question);
    // The answer's isHidden is the string 'yes', which JavaScript counts as true, yet the pin has
    // to show.
    EXPECT_TRUE(isShown(1));
    EXPECT_EQ(frameOf(1).topLeft(), QPoint(12, 300));
    // An unknown placement is "top", and a missing arrow is at the origin.
    EXPECT_EQ(controller(1)->pointerView()->frame().topLeft(), QPointF(24, frameOf(1).bottom()));
}

TEST_F(Anchoring, RightToLeftTheEngineMeasuresAndPlacesOnTheScreenAsItIs) {
    host->setLayoutDirection(Qt::RightToLeft);
    answerWith("Promise.resolve({ x: 12, y: 300, placement: 'bottom-start', isHidden: false })");
    show(1, pinJson("titleLabel", {{"isOpenByDefault", true}}));
    settle();
    const QRect target = frameInWindow(host->titleLabel);
    // Stops the test before the next line indexes into an empty array.
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions()[0].toArray()[0].toObject()["x"].toInt(), target.x());
    // The answer's x is the left edge, however the window runs.
    EXPECT_EQ(frameOf(1).topLeft(), QPoint(12, 300));
}

// Small targets close to the window's side, in the host's own Qt widgets.
TEST_F(Anchoring, AnArrowPointsAtTheCentreOfASmallTargetByTheWindowsSide) {
    host->setStatusBar(new QStatusBar);
    // Qt gives the grip no name that the table below could use, whereas the dock's and the tool
    // bar's buttons are found by the names Qt sets itself.
    host->statusBar()->findChild<QSizeGrip*>()->setObjectName("sizeGrip");
    auto* dock = new QDockWidget("Layers");
    dock->setWidget(new QLabel("Sea, hills and trails"));
    host->addDockWidget(Qt::RightDockWidgetArea, dock);
    // Twenty actions are meant to overflow the tool bar, because its extension button shows only
    // then. The visibility check in the loop catches a window wide enough for them all.
    for (int index = 0; index < 20; ++index)
        host->toolBar->addAction(QString("Action %1").arg(index));
    settle();

    const std::pair<const char*, const char*> pins[]{{"sizeGrip", "auto"},
                                                     {"sizeGrip", "left"},
                                                     {"qt_dockwidget_closebutton", "bottom"},
                                                     {"qt_dockwidget_floatbutton", "bottom"},
                                                     {"qt_toolbar_ext_button", "auto"},
                                                     {"primaryButton", "right"}};
    for (const auto& [anchor, position] : pins) {
        const auto* target = host->findChild<QWidget*>(anchor);
        ASSERT_TRUE(target && target->isVisible()) << anchor;
        const Nudge pin =
            show(1, openPin(anchor, {{"position", position}, {"pointer", QJsonObject{{"type", "arrow"}}}}));
        ASSERT_TRUE(isShown(1)) << anchor;
        const QRectF arrow = controller(1)->pointerView()->frame();
        const QPointF centre = QRectF(frameInWindow(target)).center();
        const QRect nudge = frameOf(1);
        // The tip is the middle of the arrow's far edge, and points at the target.
        const bool isAboveOrBelow = arrow.top() >= nudge.bottom() - 1 || arrow.bottom() <= nudge.top() + 1;
        // A unit step from the nudge towards the target, along the one axis that separates them.
        const QPointF towardsTarget = isAboveOrBelow ? QPointF(0, centre.y() < nudge.top() ? -1 : 1)
                                                     : QPointF(centre.x() < nudge.left() ? -1 : 1, 0);
        // Six pixels lead from the arrow's centre to its far edge. With the centre at (100, 50)
        // and the target above, the step is (0, -1) and the tip (100, 44).
        const QPointF tip = arrow.center() + QPointF(6 * towardsTarget.x(), 6 * towardsTarget.y());
        if (isAboveOrBelow)
            EXPECT_NEAR(tip.x(), centre.x(), 1) << anchor << ' ' << position;
        else
            EXPECT_NEAR(tip.y(), centre.y(), 1) << anchor << ' ' << position;
        EXPECT_TRUE(QRectF(host->rect()).contains(tip)) << anchor << ' ' << position;
        // Two pixels back from the tip lies inside the arrow, at (100, 46) in the example above.
        // White there shows that the arrow is really painted and not cut off or covered.
        EXPECT_EQ(screen.pixel(tip - 2 * towardsTarget), QColor(Qt::white)) << anchor << ' ' << position;
        screen.savePng(QString("pin-arrow-%1-%2").arg(anchor, position));
        closeStep(pin);
    }
}

TEST_F(Anchoring, NothingShowsWhenTheEngineFailsOrFindsNoRoom) {
    expectError("Error calculating position: ");
    answerWith("globalThis.answer ?? Promise.reject(new Error('no'))");
    show(1, openPin("primaryButton"));
    EXPECT_FALSE(isShown(1));

    engagement.engine->evaluate("globalThis.answer = Promise.resolve({ x: NaN, y: 1e300, isHidden: true })");
    manager().updateAllNudgePositions();
    settle();
    // The log line proves that the second answer arrived. Without it, the empty overlay could just
    // be left over from the earlier failure.
    EXPECT_TRUE(wasLogged("isHidden: true"));
    EXPECT_THAT(overlayWidgets(), ElementsAre());
}

TEST_F(Anchoring, ALateAnswerDoesNotBringBackAPinWhoseTargetHasGone) {
    // The promise stays open until the test calls reply, so the target can vanish while the
    // question is still pending.
    answerWith("new Promise((resolve) => { globalThis.reply = resolve; })");
    show(1, openPin("primaryButton"));
    host->primaryButton->hide();
    settle();
    engagement.engine->evaluate("reply({ x: 10, y: 10 })");
    settle();
    EXPECT_THAT(overlayWidgets(), ElementsAre());
}

TEST_F(Anchoring, APinFollowsItsTargetThroughScrollingAndResizingAndHidesWithIt) {
    show(1, openPin("row6"));
    const QRect original = frameOf(1);
    const QPoint offset = offsetBelow(host->rows[6]);
    EXPECT_EQ(offset.x(), 0);

    scrollTo(60);
    EXPECT_EQ(frameOf(1), original.translated(0, -60));
    scrollTo(0);
    scrollTo(host->scrollArea->verticalScrollBar()->maximum());
    EXPECT_THAT(overlayWidgets(), ElementsAre());
    // Gives delayed work time to run while the row is scrolled out of sight, so that the pin must
    // come back even after a long absence.
    advanceClock(2s);
    scrollTo(0);
    EXPECT_TRUE(isShown(1));
    EXPECT_FALSE(controller(1)->pointerView()->isHidden());
    EXPECT_EQ(frameOf(1), original);

    host->resize(800, 900);
    settle();
    // The resize may move the row itself, so the distance to it is compared and not the frame.
    EXPECT_EQ(offsetBelow(host->rows[6]), offset);

    host->tabs->setCurrentWidget(host->settingsPage);
    settle();
    EXPECT_FALSE(isShown(1));
    host->tabs->setCurrentWidget(host->homePage);
    settle();
    EXPECT_TRUE(isShown(1));
}

TEST_F(Anchoring, APinIsPlacedAgainWhenOnlyTheWindowChanges) {
    auto* target = new QPushButton("Fixed", host.get());
    target->setObjectName("fixed");
    target->setGeometry(150, 400, 80, 30);
    target->show();
    show(1, openPin("fixed", {{"position", "auto"}}));
    // The button is in no layout and keeps its place, so the window's resize is the only event.
    // Its last row is 429, which leaves 20 pixels below it in a height of 450, and the pin has to
    // go above.
    host->resize(330, 450);
    settle();
    EXPECT_TRUE(host->rect().contains(frameOf(1)));
    EXPECT_LT(frameOf(1).bottom(), 400);
}

TEST_F(Anchoring, ATargetThatComesLateOrIsReplacedIsFollowedToo) {
    show(1, openPin("late"));
    EXPECT_FALSE(isShown(1));
    host->rows[6]->setObjectName("late");
    advanceClock(1s);
    ASSERT_TRUE(isShown(1));
    const QPoint offset = offsetBelow(host->rows[6]);

    // The successor gets the name before the old row is deleted, so a lookup made on the deletion
    // already finds it.
    host->rows[9]->setObjectName("late");
    delete host->rows[6];
    settle();
    scrollTo(40);
    EXPECT_EQ(offsetBelow(host->rows[9]), offset);

    delete host->scrollArea;
    advanceClock(2s);
    EXPECT_THAT(overlayWidgets(), ElementsAre());
}

TEST_F(Anchoring, AMaskedPinAsksOnceToBeClosedWhenItsTargetGoes) {
    show(1, openPin("primaryButton", {{"isShowingMask", true}}));
    delete host->primaryButton;
    settle();
    // A second pass with the target still missing must not add another "close 1" to the calls.
    manager().updateAllNudgePositions();
    EXPECT_THAT(engagement.calls, ElementsAre("close 1"));
}

TEST_F(Anchoring, APinThatTheUserFoldedStaysFolded) {
    show(1, openPin("row6", {{"pointer", QJsonObject{{"type", "beacon"}}}}));
    screen.click(controller(1)->pointerView()->frame().center());
    manager().updateAllNudgePositions();
    scrollTo(30);
    EXPECT_FALSE(isShown(1));
    { HostApp otherWindow; }
    // The window created and destroyed just above stirs up host events that have nothing to do
    // with this pin, and they must not unfold it.
    settle();
    EXPECT_FALSE(isShown(1));
    screen.click(controller(1)->pointerView()->frame().center());
    EXPECT_TRUE(isShown(1));
}

TEST_F(Anchoring, ATooltipOpensFromItsMarkerAndClosesWithoutTellingTheEngine) {
    host->rows[6]->setFixedWidth(200);
    show(1, iconTooltip());
    EXPECT_FALSE(isShown(1));
    EXPECT_TRUE(controller(1)->pointerView()->isHidden());

    tapMarker();
    EXPECT_TRUE(isShown(1));
    EXPECT_FALSE(controller(1)->pointerView()->isHidden());
    // The arrow lines up with the marker, not with the middle of the row.
    EXPECT_NEAR(controller(1)->pointerView()->frame().center().x(), controller(1)->markerView()->frame().center().x(),
                1);
    screen.savePng("presentation-tooltip-open");

    screen.click("Close");
    scrollTo(30);
    EXPECT_FALSE(isShown(1));
    EXPECT_THAT(engagement.calls, ElementsAre());
    tapMarker();
    EXPECT_TRUE(isShown(1));
}

TEST_F(Anchoring, ATooltipThatTheEngineClosedStaysAwayUntilItIsRenderedAgain) {
    const Nudge nudge = show(1, iconTooltip());
    // Counted while the tooltip is closed, so the equal count after the second render shows both
    // that the bubble is gone and that the marker wasn't added twice.
    const qsizetype markerWidgets = overlayWidgets().size();
    tapMarker();
    render(nudge);
    EXPECT_EQ(overlayWidgets().size(), markerWidgets);

    closeStep(nudge);
    scrollTo(30);
    host->resize(500, 700);
    manager().updateAllNudgePositions();
    advanceClock(2s);
    EXPECT_THAT(overlayWidgets(), ElementsAre());
    // The new window is built before the old one is destroyed, so for a moment the nudge's anchor
    // exists in both.
    host = std::make_unique<HostApp>();
    settle();
    EXPECT_THAT(overlayWidgets(), ElementsAre());

    render(nudge);
    EXPECT_FALSE(controller(1)->markerView()->isHidden());
}

TEST_F(Anchoring, DelayedWorkDoesNotPutADismissedCardBack) {
    const int itemCount = host->homeLayout->count();
    const Nudge nudge = show(1, cardJson("primaryButton"));
    host->primaryButton->setObjectName("away");
    manager().updateAllNudgePositions();
    EXPECT_FALSE(isShown(1));
    // The failed lookup may have left a retry pending. With the name restored that retry would
    // find its target, so only the dismissal can keep the card out of the layout.
    host->primaryButton->setObjectName("primaryButton");
    closeStep(nudge);
    advanceClock(2s);
    EXPECT_EQ(host->homeLayout->count(), itemCount);
}

TEST_F(Anchoring, ACardComesBackWithTheHostsPage) {
    show(1, cardJson("firstButton"));
    delete host->firstPage;
    advanceClock(2s);
    // The page took the first target with it. Another widget now answers to the same name, and the
    // card must join that one.
    host->primaryButton->setObjectName("firstButton");
    manager().repositionAnchoredNudges();
    settle();
    EXPECT_TRUE(isShown(1));
}

} // namespace
} // namespace kestrelon::test
