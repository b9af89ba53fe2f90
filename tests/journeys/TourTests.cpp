// Guides from their first step to their last, and what their buttons do.

#include "Journey.h"

#include "harness/OpenedUrls.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"
#include "presentation/markers/PointerView.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// What a screen reader would announce.
QString focusedName() {
    // A null focus widget gives a null interface, and a widget without a focused element gives a
    // null child. Both end in an empty string, which matches no name that a test waits for, so
    // callers can compare without a check of their own.
    const QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    const QAccessibleInterface* element = widget ? widget->focusChild() : nullptr;
    return element ? element->text(QAccessible::Name) : QString();
}

// The walks that several tests share. The helpers use the clock and the screen probe of the base
// class and leave the checks on the recorded story to the tests, except for expectEachModeDrawn,
// which checks it itself.
class Tour : public Journey {
protected:
    // Of the step "Hello" on screen.
    void expectEachModeDrawn();

    // Steps 0, 1 and 2 of one guide, one for each kind of placement. The pin carries a mask, which
    // the keyboard test relies on when it types into the host. The last step shows its marker
    // first, so "Finish" can be reached once that marker has been opened.
    void startOverModalPinAndTooltip() {
        start({step("Hello", modalJson(), {markdownJson("A short tour"), buttonJson("Start")}),
               step("Begin here", openPin("primaryButton", {{"isShowingMask", true}}),
                    {buttonJson("Back", "step_back"), buttonJson("Next")}),
               step("Your name", markedTooltip("nameField"), {buttonJson("Finish")})});
    }

    // A negative distance drags to the left, towards the next page: -120 goes from x = 195 to x =
    // 75. The second on the clock lets the page come to rest before the next gesture or check.
    void swipe(int distance) const {
        screen.drag({195, 600}, QPointF(195 + distance, 600));
        advanceClock(1s);
    }
};

TEST_F(Tour, LeadsOverAModalAPinAndATooltipAndLeavesTheHostAsItWas) {
    // Picture and focus are taken before the guide starts, because the end of the test compares
    // the host with both.
    const QImage before = screen.screenshot();
    const QWidget* focus = host->focusWidget();
    startOverModalPinAndTooltip();
    tap("Start");
    EXPECT_FALSE(screen.has("Hello"));
    // A tolerance of 12 around an offset of 12 accepts a gap of 0 to 24 px below the button, so
    // the pin may not overlap its target but may leave room for an arrow or a margin.
    EXPECT_NEAR(screen.frame("nudgeView").top(), frameInWindow(host->primaryButton).bottom() + 12, 12);
    tap("Back");
    tap("Start");
    tap("Next");
    // The exact list shows two things at once: the pin has gone, and the tooltip stays closed
    // until its marker is tapped.
    EXPECT_THAT(screen.labels(), ElementsAre(marker));
    tap(marker);
    EXPECT_NEAR(screen.frame("nudgeView").bottom(), screen.frame(marker).top() - 12, 12);
    tap("Finish");

    // Going back views step 0 a second time and going on views step 1 again, hence five views for
    // three steps. Opening the tooltip from its marker adds no entry.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 0", "Viewed 1", "Viewed 2", "Completed 2"));
    EXPECT_EQ(host->focusWidget(), focus);
    EXPECT_TRUE(screen.screenshot() == before);
    EXPECT_EQ(host->primaryClicks, 0);
}

// The step on screen is drawn again in each new mode, with the theme of that mode.
TEST_F(Tour, AStepOnScreenTakesEachNewThemeMode) {
    start({step("Hello", modalJson(), {markdownJson("A short tour"), buttonJson("Start")})});
    expectEachModeDrawn();
}

// The theme of a file so large that the engine reads it in pieces stays with the native side, and looks the same.
TEST_F(Tour, AStepOfALargeFileTakesEachNewThemeMode) {
    const QJsonObject hello = step("Hello", modalJson(), {markdownJson("A short tour"), buttonJson("Start")});
    // The padding is 1 << 20 = 1,048,576 characters long and sits beside the theme in the same
    // file. The test serves and boots by hand, since it needs this extra top-level value.
    sdk.serve({nudgeJson({hello})}, {{"theme", themeJson()}, {"pad", QString(1 << 20, u'p')}});
    sdk.boot();
    expectEachModeDrawn();
}

// Needs the light theme on screen at the start, since the first sample is the reference for all
// later ones. An ASSERT that fails here leaves this helper, not the test that called it.
void Tour::expectEachModeDrawn() {
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Hello"));
    // Samples 4 px to the left of the title's frame, at half its height, so that the colour comes
    // from behind the text and not from a letter. The frame is read anew each time, because a
    // redraw may move the title.
    const auto background = [this] {
        const QRectF title = screen.frame("Hello");
        return screen.pixel({title.left() - 4, title.center().y()});
    };
    const QColor light = background();
    // Dark comes twice in a row, so setting the current mode again must leave the picture dark.
    // The way back to light must give exactly the first colour, and the last dark shows that the
    // switch still works after that.
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::dark, ThemeMode::light, ThemeMode::dark}) {
        sdk.engagement->setThemeMode(mode);
        advanceClock(1s);
        const QColor shown = background();
        // Compares two truths: the colour equals the first one exactly when the mode is light. A
        // dark mode that changed nothing fails here, and so does a light mode that did not come
        // back.
        EXPECT_EQ(shown == light, mode == ThemeMode::light) << shown.name().toStdString();
        if (mode == ThemeMode::dark) {
            EXPECT_LT(shown.lightness(), light.lightness());
        }
    }
    // Four mode changes draw the step again without another "Viewed 0".
    EXPECT_THAT(story(), ElementsAre("Viewed 0"));
}

TEST_F(Tour, CanBeWalkedWithTheKeyboardAlone) {
    host->nameField->setFocus();
    startOverModalPinAndTooltip();
    const auto press = [this](const QString& name) {
        // Tab is pressed only while the focus is elsewhere, so a button that already has it is not
        // passed over. The limit of 100 turns a name that cannot be reached into a failure instead
        // of an endless loop.
        for (int count = 0; count < 100 && focusedName() != name; ++count)
            screen.pressKey(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), name);
        screen.pressKey(Qt::Key_Space);
        advanceClock(1s);
    };
    press("Start");
    // The name field had the host's focus before the guide began. These letters are typed while
    // the masked pin is up, and the field must still be empty at the end.
    screen.type("masked");
    for (const char* name : {"Next", marker, "Finish"})
        press(name);
    EXPECT_EQ(host->nameField->text(), "");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 2", "Completed 2"));
    EXPECT_EQ(host->primaryClicks, 0);
}

TEST_F(Tour, FollowsTheUserToAnotherPageWhenTheyClickWhatAPinPointsAt) {
    // The host's own handler turns the page in the same click that advances the guide, so the next
    // step has to find its target on a page that is only just coming up.
    QObject::connect(host->primaryButton, &QPushButton::clicked, [&] { host->tabs->setCurrentIndex(1); });
    start({step("Click it", openPin("primaryButton", {{"advanceTrigger", "primaryButton"}}), {}),
           step("Now this", openPin("firstButton"), {})});
    clickThroughWindow(*host->primaryButton);
    advanceClock(1s);
    EXPECT_TRUE(screen.has("Now this"));

    // With the target's page turned away, nothing of the pin may remain. Its return is not a new
    // view: the story below holds "Viewed 1" once.
    host->tabs->setCurrentIndex(0);
    advanceClock(2s);
    EXPECT_THAT(screen.labels(), ElementsAre());
    host->tabs->setCurrentIndex(1);
    advanceClock(1s);
    tap("Close");
    EXPECT_THAT(screen.labels(), ElementsAre());
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Dismissed 1"));
}

// A marker lies beside its target only where the window has room for it; else on the other side, or as close as the
// window allows. Wherever it lies, a click on it opens the tooltip, which stays in the window too.
TEST_F(Tour, AMarkerAtAnyEdgeOfItsWindowIsInsideItAndOpensItsTooltip) {
    // The place names the case in the trace and titles its step, side and lift go into the
    // marker's positioning, and the target is the button's geometry in a window of 600 by 300. So
    // 532 + 60 = 592 leaves 8 px on the right, and 276 + 24 = 300 touches the bottom.
    struct Case {
        const char* place;
        const char* side;
        const char* lift;
        QRect target;
    };
    const Case cases[]{
        {"8 px from the right edge", "right", "0", {532, 138, 60, 24}},
        {"flush with the right edge", "right", "0", {540, 138, 60, 24}},
        {"8 px from the left edge", "left", "0", {8, 138, 60, 24}},
        {"flush with the left edge", "left", "0", {0, 138, 60, 24}},
        {"as wide as the window", "right", "0", {0, 138, 600, 24}},
        {"flush with the top edge, lifted", "right", "-20", {270, 0, 60, 24}},
        {"near the top edge, lifted", "left", "-10", {270, 4, 60, 24}},
        {"flush with the bottom edge, lowered", "right", "20", {270, 276, 60, 24}},
        {"near the bottom edge, lowered", "left", "10", {270, 272, 60, 24}},
        {"in the top right corner, lifted", "right", "-20", {540, 0, 60, 24}},
    };
    QJsonArray nudges;
    // Ids count from 1 in the order of the cases, and the loop that runs them counts the same way.
    // The id is also the flag key by which a nudge is shown, so the two loops must stay in step.
    for (int id = 1; const Case& at : cases) {
        const QJsonValue positioning =
            json(QString(R"({"position": "%1", "offset": {"x": "0", "y": "%2"}})").arg(at.side, at.lift));
        const QJsonObject tooltip =
            tooltipJson("edgeButton", {{"marker", markerJson("beacon", {{"positioning", positioning}})},
                                       {"pointer", json(R"({"type": "arrow"})")}});
        nudges.append(nudgeJson(
            {step(at.place, tooltip, {markdownJson("Over here")})},
            {{"variantId", id}, {"flagKey", QString::number(id)}, {"triggerConfig", json(R"({"type": "none"})")}}));
        ++id;
    }
    sdk.serve(nudges, {{"theme", themeJson()}});
    sdk.boot();
    auto* window = named<QDialog>("palette", host.get());
    window->resize(600, 300);
    // The button has a parent but is in no layout, so the geometry that each case sets stays as it
    // is.
    auto* target = named<QPushButton>("edgeButton", "Edge", window);
    int targetClicks = 0;
    QObject::connect(target, &QPushButton::clicked, [&] { ++targetClicks; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const ViewProbe inWindow(*window);
    const QRectF inside(window->rect());

    const auto expectReachable = [&](int id) {
        // Returning the failure ends this one case. The loop then still closes the nudge and goes
        // on to the next edge.
        if (!inWindow.has(marker))
            return ADD_FAILURE() << "No marker shows";
        const QRectF shown = inWindow.frame(marker);
        EXPECT_TRUE(inside.contains(shown)) << QDebug::toString(shown).toStdString();
        EXPECT_FALSE(inWindow.has("Over here"));
        inWindow.click(shown.center());
        advanceClock(1s);
        inWindow.savePng(QString("tour-marker-at-edge-%1").arg(id));
        if (!inWindow.has("Over here"))
            return ADD_FAILURE() << "The click did not reach the marker";
        const QRectF tooltip = inWindow.frame("nudgeView");
        EXPECT_TRUE(inside.contains(tooltip)) << QDebug::toString(tooltip).toStdString();
        // Every tooltip here is above or below its marker, so the arrow's tip lies over the marker.
        const PointerView* pointer = sdk.windowManager().nudgeViewController(id)->pointerView();
        ASSERT_TRUE(pointer);
        // Together the two checks say that the marker's centre lies within the arrow's width, also
        // where the window's edge has pushed the tooltip sideways.
        EXPECT_LE(pointer->frame().left(), shown.center().x());
        EXPECT_GE(pointer->frame().right(), shown.center().x());
    };
    for (int id = 1; const Case& at : cases) {
        SCOPED_TRACE(at.place);
        // The target is placed before its nudge is shown, and closeAll at the end of the round
        // clears the window, so that the marker found next belongs to the current case.
        target->setGeometry(at.target);
        settle();
        sdk.engagement->show(QString::number(id));
        advanceClock(1s);
        expectReachable(id);
        sdk.engagement->closeAll();
        advanceClock(1s);
        ++id;
    }
    // Markers lie close to the button or over it. A click that fell through one of them would be
    // counted here.
    EXPECT_EQ(targetClicks, 0);
}

TEST_F(Tour, LinksClicksAndCallbacksReachTheHost) {
    const OpenedUrls opened;
    QStringList calls;
    start({step("Web", modalJson(),
                {button("Read", R"({"type": "link", "value": "https://example.com/a?b=c", "operation": "blank"})")}),
           step("Route", popoverJson(), {button("Go", R"({"type": "link", "value": "Cart", "operation": "router"})")}),
           step("Click", modalJson(), {button("Do it", R"({"type": "click", "value": "primaryButton"})")}),
           step("Call", bannerJson(), {button("Upgrade", R"({"type": "callback", "value": "upgrade"})")})});
    // Router and callback are in place before the first tap. Each of the four taps runs its
    // button's action and also moves the guide on.
    sdk.engagement->setRouter([&](const QString& route) { calls << route; });
    sdk.engagement->addCallback("upgrade", [&] { calls << "upgrade"; });
    for (const char* name : {"Read", "Go", "Do it", "Upgrade"})
        tap(name);

    EXPECT_THAT(opened.urls(), ElementsAre(QUrl("https://example.com/a?b=c")));
    EXPECT_THAT(calls, ElementsAre("Cart", "upgrade"));
    EXPECT_EQ(host->primaryClicks, 1);
    // Both kinds of link are logged, whether opened or routed. The click and the callback leave no
    // entry of their own, just the move that follows them.
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Link Clicked https://example.com/a?b=c", "Viewed 1",
                                     "Link Clicked Cart", "Viewed 2", "Viewed 3", "Completed 3"));
}

TEST_F(Tour, ALinkInTheTextOpensOnceAndTheStepStays) {
    const OpenedUrls opened;
    start({step("News", modalJson(), {markdownJson("[Release notes](https://example.com/notes)")})});
    // Clicks near the start of the text and not at the centre of its frame, which may be wider
    // than the words of the link.
    screen.click(screen.frame("Release notes").topLeft() + QPointF(20, 8));
    EXPECT_THAT(opened.urls(), ElementsAre(QUrl("https://example.com/notes")));
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Link Clicked https://example.com/notes"));
    EXPECT_TRUE(screen.has("News"));
}

TEST_F(Tour, ACarouselIsSwipedAnsweredAndFinished) {
    start({step("One", modalJson(), {markdownJson("First page")}),
           step("Two", modalJson(), {ratingJson("stars", "stars", 5)}),
           step("Three", modalJson(), {shortTextJson("name"), buttonJson("Finish")})},
          {{"isCarousel", true}});
    // A drag of 40 px is too short to turn the page, and a drag to the right on the first page has
    // nowhere to go. Neither adds to the story; the next three swipes give views 1, 0 and 1.
    swipe(-40);
    swipe(120);
    EXPECT_TRUE(screen.has("One"));
    swipe(-120);
    swipe(120);
    swipe(-120);
    // Choosing a rating both answers and turns the page: "Viewed 2" follows without a button.
    tap("4 of 5 stars");
    tap("Your answer");
    screen.type("Ada");
    tap("Done");
    tap("Finish");

    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 0", "Viewed 1", "Answered stars=4", "Viewed 2",
                                     "Answered name=Ada", "Completed 2"));
    EXPECT_THAT(screen.labels(), ElementsAre());
}

TEST_F(Tour, CardsTakeTheirTurnsAndGiveTheirRoomBack) {
    // The host's row is marked as a place for cards before the picture is taken, so that before
    // and after differ by nothing but the cards.
    kestrelonView(host->rows[1], "declared");
    settle();
    const QImage before = screen.screenshot();
    start({step("Inline", cardJson("primaryButton"), {buttonJson("Next")}),
           step("Declared", cardJson("declared", "replace"), {buttonJson("On")}),
           step("Bye", popoverJson(), {buttonJson("Finish")})});
    // The field starts below the card's bottom edge, so the host's layout has made room instead of
    // being covered. The last comparison of pictures shows that the room is given back.
    EXPECT_GE(frameInWindow(host->nameField).top(), screen.frame("nudgeView").bottom());
    tap("Next");
    EXPECT_FALSE(host->rows[1]->isVisible());
    tap("On");
    tap("Finish");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 2", "Completed 2"));
    EXPECT_TRUE(screen.screenshot() == before);
}

} // namespace
} // namespace kestrelon::test
