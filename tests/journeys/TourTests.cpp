// Guides from their first step to their last, and what their buttons do.

#include "Journey.h"

#include "harness/OpenedUrls.h"
#include "platform/host/Views.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// What a screen reader would announce.
QString focusedName() {
    const QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    const QAccessibleInterface* element = widget ? widget->focusChild() : nullptr;
    return element ? element->text(QAccessible::Name) : QString();
}

class Tour : public Journey {
protected:
    // Of the step "Hello" on screen.
    void expectEachModeDrawn();

    void startOverModalPinAndTooltip() {
        start({step("Hello", modalJson(), {markdownJson("A short tour"), buttonJson("Start")}),
               step("Begin here", openPin("primaryButton", {{"isShowingMask", true}}),
                    {buttonJson("Back", "step_back"), buttonJson("Next")}),
               step("Your name", markedTooltip("nameField"), {buttonJson("Finish")})});
    }

    void swipe(int distance) const {
        screen.drag({195, 600}, QPointF(195 + distance, 600));
        advanceClock(1s);
    }
};

TEST_F(Tour, LeadsOverAModalAPinAndATooltipAndLeavesTheHostAsItWas) {
    const QImage before = screen.screenshot();
    const QWidget* focus = host->focusWidget();
    startOverModalPinAndTooltip();
    tap("Start");
    EXPECT_FALSE(screen.has("Hello"));
    EXPECT_NEAR(screen.frame("nudgeView").top(), frameInWindow(host->primaryButton).bottom() + 12, 12);
    tap("Back");
    tap("Start");
    tap("Next");
    EXPECT_THAT(screen.labels(), ElementsAre(marker));
    tap(marker);
    EXPECT_NEAR(screen.frame("nudgeView").bottom(), screen.frame(marker).top() - 12, 12);
    tap("Finish");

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
    sdk.serve({nudgeJson({hello})}, {{"theme", themeJson()}, {"pad", QString(1 << 20, u'p')}});
    sdk.boot();
    expectEachModeDrawn();
}

void Tour::expectEachModeDrawn() {
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Hello"));
    const auto background = [this] {
        const QRectF title = screen.frame("Hello");
        return screen.pixel({title.left() - 4, title.center().y()});
    };
    const QColor light = background();
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::dark, ThemeMode::light, ThemeMode::dark}) {
        sdk.engagement->setThemeMode(mode);
        advanceClock(1s);
        const QColor shown = background();
        EXPECT_EQ(shown == light, mode == ThemeMode::light) << shown.name().toStdString();
        if (mode == ThemeMode::dark) {
            EXPECT_LT(shown.lightness(), light.lightness());
        }
    }
    EXPECT_THAT(story(), ElementsAre("Viewed 0"));
}

TEST_F(Tour, CanBeWalkedWithTheKeyboardAlone) {
    host->nameField->setFocus();
    startOverModalPinAndTooltip();
    const auto press = [this](const QString& name) {
        for (int count = 0; count < 100 && focusedName() != name; ++count)
            screen.pressKey(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), name);
        screen.pressKey(Qt::Key_Space);
        advanceClock(1s);
    };
    press("Start");
    screen.type("masked");
    for (const char* name : {"Next", marker, "Finish"})
        press(name);
    EXPECT_EQ(host->nameField->text(), "");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 2", "Completed 2"));
    EXPECT_EQ(host->primaryClicks, 0);
}

TEST_F(Tour, FollowsTheUserToAnotherPageWhenTheyClickWhatAPinPointsAt) {
    QObject::connect(host->primaryButton, &QPushButton::clicked, [&] { host->tabs->setCurrentIndex(1); });
    start({step("Click it", openPin("primaryButton", {{"advanceTrigger", "primaryButton"}}), {}),
           step("Now this", openPin("firstButton"), {})});
    clickThroughWindow(*host->primaryButton);
    advanceClock(1s);
    EXPECT_TRUE(screen.has("Now this"));

    host->tabs->setCurrentIndex(0);
    advanceClock(2s);
    EXPECT_THAT(screen.labels(), ElementsAre());
    host->tabs->setCurrentIndex(1);
    advanceClock(1s);
    tap("Close");
    EXPECT_THAT(screen.labels(), ElementsAre());
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Dismissed 1"));
}

TEST_F(Tour, LinksClicksAndCallbacksReachTheHost) {
    const OpenedUrls opened;
    QStringList calls;
    start({step("Web", modalJson(),
                {button("Read", R"({"type": "link", "value": "https://example.com/a?b=c", "operation": "blank"})")}),
           step("Route", popoverJson(), {button("Go", R"({"type": "link", "value": "Cart", "operation": "router"})")}),
           step("Click", modalJson(), {button("Do it", R"({"type": "click", "value": "primaryButton"})")}),
           step("Call", bannerJson(), {button("Upgrade", R"({"type": "callback", "value": "upgrade"})")})});
    sdk.engagement->setRouter([&](const QString& route) { calls << route; });
    sdk.engagement->addCallback("upgrade", [&] { calls << "upgrade"; });
    for (const char* name : {"Read", "Go", "Do it", "Upgrade"})
        tap(name);

    EXPECT_THAT(opened.urls(), ElementsAre(QUrl("https://example.com/a?b=c")));
    EXPECT_THAT(calls, ElementsAre("Cart", "upgrade"));
    EXPECT_EQ(host->primaryClicks, 1);
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Link Clicked https://example.com/a?b=c", "Viewed 1",
                                     "Link Clicked Cart", "Viewed 2", "Viewed 3", "Completed 3"));
}

TEST_F(Tour, ALinkInTheTextOpensOnceAndTheStepStays) {
    const OpenedUrls opened;
    start({step("News", modalJson(), {markdownJson("[Release notes](https://example.com/notes)")})});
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
    swipe(-40);
    swipe(120);
    EXPECT_TRUE(screen.has("One"));
    swipe(-120);
    swipe(120);
    swipe(-120);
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
    kestrelonView(host->rows[1], "declared");
    settle();
    const QImage before = screen.screenshot();
    start({step("Inline", cardJson("primaryButton"), {buttonJson("Next")}),
           step("Declared", cardJson("declared", "replace"), {buttonJson("On")}),
           step("Bye", popoverJson(), {buttonJson("Finish")})});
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
