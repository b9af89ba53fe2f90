/*
 * Follows nudges and debug tools while the host's window is hidden, closed, deleted or replaced.
 * The manager is expected to hold nudges and their answers apart from a window, place them in the
 * one that comes to the front, and leave the host as it was after a reset or its own end. Tests
 * move time with advanceClock.
 */
#include "PresentationTest.h"

#include "model/SurveyResponseStore.h"
#include "platform/MainQueue.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "support/DebugLogs.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using Scenes = PresentationTest;

TEST_F(Scenes, WithoutAWindowTheLatestRenderOfEachVariantWaits) {
    host->hide();
    settle();
    const Nudge tour = makeNudge(1, {stepJson(modalJson()), stepJson(popoverJson())});
    render(tour, 0);
    render(tour, 1);
    // The dismissal reaches nudge 2 while it waits, so one view appears when the window returns,
    // not two. For nudge 1 it is the second render, step 1, that appears.
    closeStep(show(2, modalJson()));
    EXPECT_TRUE(wasLogged("Nudge 2 dismissed while waiting for a window; dropped its render"));
    EXPECT_TRUE(manager().activeNudgeViews().empty());

    showAndActivate(*host);
    EXPECT_EQ(manager().activeNudgeViews().size(), 1);
    EXPECT_TRUE(isShown(1));
    EXPECT_EQ(controller(1)->stepIndex(), 1);
}

TEST_F(Scenes, AStepThatDoesNotExistIsRefused) {
    const Nudge nudge = show(1, popoverJson());
    // The nudge has one step, so 1 is just past its end; neither refusal disturbs the step that is
    // up.
    render(nudge, 1);
    render(nudge, -1);
    EXPECT_EQ(controller(1)->stepIndex(), 0);
    EXPECT_TRUE(wasLogged("it has no step -1"));
}

TEST_F(Scenes, NudgesMoveToTheWindowInFrontWithTheirAnswers) {
    show(1, modalJson(), {ratingJson("stars", "stars", 5), buttonJson("Send")});
    screen.click("4 of 5 stars");
    {
        // The second window takes over the modal, and with it the hiding of its own content from a
        // screen reader. Its destruction at the end of the block sends the modal back, with the 4
        // that was clicked before both moves.
        HostApp other({600, 500});
        EXPECT_EQ(windowOf(controller(1)->view()), &other);
        EXPECT_THAT(overlayWidgets(), ElementsAre());
        EXPECT_FALSE(accessibilityElementsHidden(host.get()));
        EXPECT_TRUE(accessibilityElementsHidden(&other));
    }
    settle();
    EXPECT_EQ(windowOf(controller(1)->view()), host.get());
    EXPECT_EQ(controller(1)->context().surveyResponseStore->numberRating("stars"), 4);
    EXPECT_TRUE(accessibilityElementsHidden(host.get()));
}

class SceneEndings : public PresentationTest {
protected:
    void showEveryKind() {
        show(1, cardJson("primaryButton", "replace"));
        show(2, tooltipJson("row2", {{"marker", markerJson()}}));
        show(3, pinJson("row4", {{"isOpenByDefault", true}, {"isShowingMask", true}}));
        show(4, bannerJson("top", {{"textAnimation", "typewriter"}}));
        show(5, modalJson(), {shortTextJson("name")});
    }

    // Take itemCount before a nudge is shown: a card left behind in the home layout would change
    // the count. The two seconds let timers and animations run first.
    void expectUntouchedHost(int itemCount) const {
        advanceClock(2s);
        EXPECT_THAT(overlayWidgets(), ElementsAre());
        EXPECT_EQ(host->homeLayout->count(), itemCount);
        EXPECT_FALSE(accessibilityElementsHidden(host.get()));
        EXPECT_TRUE(clickReachesHost());
    }
};

TEST_F(SceneEndings, NudgesOutliveAWindowThatIsClosedOrDeleted) {
    showEveryKind();
    host->close();
    advanceClock(2s);
    EXPECT_TRUE(manager().activeNudgeViews().empty());
    showAndActivate(*host);
    // The same window object is shown again, and the five come back without a new render.
    EXPECT_EQ(manager().activeNudgeViews().size(), 5);

    // With questions to the engine on their way.
    host->resize(500, 800);
    manager().updateAllNudgePositions();
    host.reset();
    advanceClock(2s);
    host = std::make_unique<HostApp>();
    settle();
    for (const qint64 id : {1, 3, 4, 5})
        EXPECT_TRUE(isShown(id)) << id;
    // Losing a window is not a dismissal, so nothing is reported.
    EXPECT_THAT(engagement.calls, ElementsAre());
}

TEST_F(SceneEndings, AResetAndTheManagersEndLeaveTheHostAsItWas) {
    const int itemCount = host->homeLayout->count();
    showEveryKind();
    manager().removeAllNudgeViews();
    expectUntouchedHost(itemCount);

    showEveryKind();
    host->resize(500, 800);
    manager().updateAllNudgePositions();
    // The manager goes right after the position updates were asked for, with no settle or clock
    // step to let them finish.
    engagement.manager.reset();
    expectUntouchedHost(itemCount);
}

// A tool with one button over the host's own, and a timer.
class Tool final : public OverlayToolController {
public:
    explicit Tool(int& ticks) : OverlayToolController("Tool"), timer_(MainQueue::every(1s, [&ticks] { ++ticks; })) {
        setView(new PassThroughView);
    }

    void showButton() override {
        button = new QPushButton;
        // Spans 20 to 80 across and 700 to 760 down, so its middle is (50, 730), the point that
        // childAt is asked about.
        button->setGeometry(20, 700, 60, 60);
        static_cast<PassThroughView*>(view())->addSubview(button);
    }

    QPushButton* button = nullptr;

private:
    Subscription timer_;
};

class Tools : public PresentationTest {
protected:
    // The factories capture this before the two counters are initialised, so they must not run
    // until a test asks for a tool.
    Tools()
        : PresentationTest({[this] { return std::make_unique<Tool>(toolbarTicks); },
                            [this](const QString&, const QUrl&) { return std::make_unique<Tool>(selectorTicks); }}) {}

    QPushButton* toolbarButton() const { return static_cast<Tool*>(manager().debugOverlayViewController())->button; }

    int toolbarTicks = 0;
    int selectorTicks = 0;
};

TEST_F(Tools, TheToolbarStaysOnTopFollowsTheWindowAndSwitchesTheLogs) {
    manager().showDebugToolbar();
    const QPushButton* button = toolbarButton();
    manager().showDebugToolbar();
    show(1, modalJson());
    // The second showDebugToolbar must keep the first tool, and the modal, though shown later,
    // must not cover its button.
    EXPECT_EQ(host->childAt(50, 730), button);

    host.reset();
    settle();
    host = std::make_unique<HostApp>();
    settle();
    EXPECT_EQ(host->childAt(50, 730), button);

    logger()->warn("Captured");
    advanceClock(1s);
    EXPECT_FALSE(DebugLogsBuffer::shared().entries.get().isEmpty());
    manager().hideDebugToolbar();
    logger()->warn("Not captured");
    advanceClock(1s);
    // Hiding the toolbar also empties the buffer: the warning captured earlier is gone too.
    EXPECT_TRUE(DebugLogsBuffer::shared().entries.get().isEmpty());
}

TEST_F(Tools, TheSelectorEndsADebugSessionAndStopsWhenItIsReplacedOrHidden) {
    manager().showDebugToolbar();
    manager().showElementSelector("uuid", QUrl("https://example.com"));
    EXPECT_THAT(engagement.calls, ElementsAre("stopDebugSession"));
    manager().hideDebugToolbar();

    manager().showElementSelector("other", QUrl("https://example.com"));
    advanceClock(1s);
    EXPECT_EQ(selectorTicks, 1);
    EXPECT_EQ(overlayWidgets().size(), 1);

    manager().showDebugToolbar();
    advanceClock(1s);
    // One second passed with the selector and one after the toolbar replaced it; a count still at
    // 1 shows that the selector's timer has stopped.
    EXPECT_EQ(selectorTicks, 1);
    EXPECT_THAT(overlayWidgets(), ElementsAre(toolbarButton()));
}

} // namespace
} // namespace kestrelon::test
