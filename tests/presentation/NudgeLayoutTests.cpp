/*
 * Checks the frames that nudges get in a host window of 390 by 844, and how they change with safe
 * areas, window sizes, the on-screen keyboard and odd themes. A test sets its surroundings first,
 * then shows nudges, lets the layout settle or moves the test clock, and compares frames in window
 * coordinates. The editing tests go through a whole cycle, from a click in a text field to the
 * return of the old frame. One test looks at rest itself: no paint, no layout and no pending task.
 */
#include "PresentationTest.h"

#include "platform/TaskQueue.h"
#include "platform/host/Focus.h"
#include "platform/host/Views.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

class NudgeLayout : public PresentationTest {
protected:
    // The simulated keyboard is set through a free function and not held by the fixture, so it is
    // taken away here before the next test.
    ~NudgeLayout() override { simulateKeyboardFrame({}); }

    // The keyboard's frame is in screen coordinates and sits at the host's bottom edge. A height
    // of 300 puts its top at 844 - 300 = 544, and a height of 0 gives an empty frame, which hides
    // it.
    void showKeyboard(int height) const {
        simulateKeyboardFrame({host->mapToGlobal(QPoint(0, host->height() - height)), QSize(host->width(), height)});
        settle();
    }
};

// Filters the events of the whole application while it lives, so it also sees widgets that a test
// knows nothing of. It returns false to let each event go on to its receiver.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        // Layout requests count as well as paints, since a layout that keeps asking for itself is
        // work even if no pixel changes.
        count += event->type() == QEvent::Paint || event->type() == QEvent::LayoutRequest;
        return false;
    }
};

TEST_F(NudgeLayout, PopoversKeepSixteenPointsInsideTheSafeAreaAndCentreOnTheWindow) {
    simulateSafeAreaInsets(host.get(), {10, 47, 0, 34});
    show(1, popoverJson("center"));
    const QSize size = frameOf(1).size();
    ASSERT_EQ(size.width(), 300);
    // The left and right insets of 10 and 0 shift only the edges: left is 10 + 16 = 26. The centre
    // is that of the whole window, (390 - 300) / 2 = 45, with no regard to the insets.
    const int left = 26, right = 390 - 16 - 300, centre = 45;
    // The safe area and the margin add up: 47 + 16 = 63 at the top and 34 + 16 = 50 at the bottom.
    const int top = 63, bottom = 844 - 50 - size.height(), middle = qRound((844 - size.height()) / 2.0);

    const std::pair<QString, QPoint> origins[]{
        {"top-left", {left, top}},       {"top-center", {centre, top}},       {"top-right", {right, top}},
        {"left-center", {left, middle}}, {"center", {centre, middle}},        {"right-center", {right, middle}},
        {"bottom-left", {left, bottom}}, {"bottom-center", {centre, bottom}}, {"bottom-right", {right, bottom}},
    };
    // The positions name the sides of the screen, which a right-to-left window keeps.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        host->setLayoutDirection(direction);
        for (const auto& [position, origin] : origins) {
            show(1, popoverJson(position));
            EXPECT_EQ(frameOf(1), QRect(origin, size)) << position.toStdString() << direction;
            EXPECT_TRUE(isShown(1));
        }
    }
}

TEST_F(NudgeLayout, BannersSpanTheWindowAtItsSafeEdgeAndStopAt150Points) {
    simulateSafeAreaInsets(host.get(), {0, 47, 0, 34});
    show(1, bannerJson("top"));
    show(2, bannerJson("bottom"), {markdownJson(QString("Words and more words. ").repeated(80))});
    EXPECT_EQ(frameOf(1), QRect(0, 47, 390, frameOf(1).height()));
    EXPECT_LT(frameOf(1).height(), 150);
    // The long text would need more than 150 points, so the banner stops there and keeps its lower
    // edge on the safe area: 844 - 34 - 150 = 660.
    EXPECT_EQ(frameOf(2), QRect(0, 844 - 34 - 150, 390, 150));

    host->resize(700, 500);
    settle();
    EXPECT_EQ(frameOf(2).width(), 700);
    EXPECT_EQ(frameOf(2).y() + frameOf(2).height(), 500 - 34);
}

TEST_F(NudgeLayout, AModalStaysCentredAndInsideAWindowThatShrinks) {
    show(1, modalJson(), {markdownJson(QString("Words and more words. ").repeated(40)), buttonJson("Next")});
    const QRect original = frameOf(1);
    EXPECT_EQ(original, QRect(15, qRound((844 - original.height()) / 2.0), 360, original.height()));
    EXPECT_GT(original.height(), 400);

    host->resize(320, 400);
    settle();
    // Neither the width of 360 nor the height fits any more, so the modal takes the whole window.
    // The click that follows shows that its button can still be reached.
    EXPECT_EQ(frameOf(1), QRect(0, 0, 320, 400));
    screen.click("Next");
    EXPECT_THAT(engagement.calls, ElementsAre("exec 1 Next"));

    host->resize(390, 844);
    settle();
    EXPECT_EQ(frameOf(1), original);
}

TEST_F(NudgeLayout, EditingFillsTheRoomAboveTheKeyboardUntilDone) {
    const QJsonObject formFactors[]{modalJson(), popoverJson(), pinJson("primaryButton", {{"isOpenByDefault", true}})};
    for (const QJsonObject& formFactor : formFactors) {
        SCOPED_TRACE(formFactor["type"].toString().toStdString());
        show(1, formFactor, {shortTextJson("name"), buttonJson("Send")});
        const QRect original = frameOf(1);
        // Taken before editing, to show afterwards that no helper widget such as the one behind
        // "Done" stays in the overlay.
        const qsizetype widgetCount = overlayWidgets().size();
        const QColor behindCorner = screen.pixel(original.topLeft());

        screen.click(screen.elements(AccessibilityRole::textField).at(0).frame.center());
        advanceClock(0.2s);
        // Until the keyboard shows, editing takes the whole window; with it, only the 544 points
        // above.
        EXPECT_EQ(frameOf(1), host->rect());
        showKeyboard(300);
        EXPECT_EQ(frameOf(1), QRect(0, 0, 390, 544));
        EXPECT_EQ(screen.pixel({389, 543}), Qt::white);
        EXPECT_EQ(engagement.keyboardDismissals, 0);
        screen.savePng("presentation-editing-" + formFactor["type"].toString());

        engagement.calls.clear();
        screen.type("ab");
        // Each typed character reports an answer, so two letters make two calls.
        EXPECT_THAT(engagement.calls, ElementsAre("answer 1 name", "answer 1 name"));

        screen.click("Done");
        showKeyboard(0);
        advanceClock(1s);
        EXPECT_EQ(frameOf(1), original);
        EXPECT_EQ(screen.pixel(original.topLeft()), behindCorner);
        EXPECT_EQ(overlayWidgets().size(), widgetCount);
        EXPECT_FALSE(isInsideTextInput(QApplication::focusWidget()));
        // Reads the count and sets it to 0 in one step, because the next kind expects none at the
        // start of its own round.
        EXPECT_EQ(std::exchange(engagement.keyboardDismissals, 0), 1);
    }
}

TEST_F(NudgeLayout, AnInputThatMovesAwayUnderAHeldClickKeepsTheFocus) {
    show(1, modalJson(), {shortTextJson("name")});
    const QPoint field = screen.elements(AccessibilityRole::textField).at(0).frame.center().toPoint();
    QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, field);
    // Long enough for the modal to fill the window while the button is held. The field has then
    // left the pointer, and the release must not pass for a click beside the input.
    advanceClock(0.08s);
    ASSERT_EQ(frameOf(1), host->rect());
    QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, field);
    settle();
    EXPECT_EQ(engagement.keyboardDismissals, 0);
    EXPECT_TRUE(isInsideTextInput(firstResponder(controller(1)->view())));
}

TEST_F(NudgeLayout, ACardHoldsStillWhileItIsTypedInAndCatchesUpAfterwards) {
    show(1, cardJson("primaryButton"), {markdownJson(QString("Words and more. ").repeated(12)), shortTextJson("name")});
    const int narrowHeight = frameOf(1).height();
    screen.click(screen.elements(AccessibilityRole::textField).at(0).frame.center());
    advanceClock(0.2s);
    // The wider window would wrap the text into fewer lines. The card keeps its height while the
    // input has the focus, so nothing jumps under the user's typing, and shrinks only once the
    // click in the host has ended the editing.
    host->resize(900, 844);
    screen.type("a");
    EXPECT_EQ(frameOf(1).height(), narrowHeight);
    EXPECT_THAT(engagement.calls, ElementsAre("answer 1 name"));

    clickThroughWindow(*host->nameField);
    advanceClock(0.2s);
    EXPECT_LT(frameOf(1).height(), narrowHeight);
    EXPECT_TRUE(host->nameField->hasFocus());
}

TEST_F(NudgeLayout, NothingRunsOrRepaintsAtRest) {
    const QList content{markdownJson("Some **text** to read."), buttonJson("Next")};
    const std::pair<QString, QJsonObject> formFactors[]{
        {"modal", modalJson()},
        {"popover", popoverJson()},
        {"banner", bannerJson()},
        {"pin", pinJson("row3", {{"isOpenByDefault", true}})},
        {"masked-pin", pinJson("primaryButton", {{"isOpenByDefault", true}, {"isShowingMask", true}})},
        {"tooltip", tooltipJson("row3", {{"marker", markerJson("icon", {{"icon", "helpCircle"}})}})},
        {"card", cardJson("primaryButton")},
    };
    for (const auto& [name, formFactor] : formFactors) {
        show(1, formFactor, content);
        advanceClock(2s);
        screen.savePng("presentation-" + name);
        // Handles what the picture above may have set off, so that the counter created next starts
        // from rest.
        settle();
        PaintCounter paints;
        // Asks for positions that have not changed, which must cause neither a paint nor a new
        // layout.
        manager().updateAllNudgePositions();
        settle();
        EXPECT_EQ(paints.count, 0) << name.toStdString();
        EXPECT_FALSE(TaskQueue::earliestDeadline()) << name.toStdString();
    }
}

TEST_F(NudgeLayout, AbsurdThemeSizesStayInsideTheWindow) {
    for (const char* width : {"1e300px", "-50px", "0px"}) {
        // The theme is replaced before the nudges are shown, so they are laid out with a width
        // that is huge, negative or zero.
        theme = themeJson("lightMode", {{"--modal-width", width}, {"--popover-width", width}});
        show(1, modalJson());
        show(2, popoverJson());
        show(3, pinJson("row3", {{"isOpenByDefault", true}}));
        for (const qint64 id : {1, 2, 3})
            EXPECT_LE(frameOf(id).width(), 390) << width;
    }
}

} // namespace
} // namespace kestrelon::test
