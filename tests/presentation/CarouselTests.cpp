/*
 * Renders multi-page nudges and drives them by drag, key press and direct navigation, then checks
 * which page is showing and what reached the engine. The fixture swaps the engine's action object
 * for a recorder, and sent() empties that recorder, so a check sees only the calls made since the
 * previous one. The helpers look the nudge up by id 7, so a test has to render before it asks for
 * a frame. Page turns are animated, which is why the clock is advanced between an input and its
 * checks.
 */
#include "PresentationTest.h"

#include "platform/host/Views.h"
#include "presentation/carousel/CarouselNavigationController.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QWindow>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

class Carousel : public PresentationTest {
protected:
    Carousel() {
        engagement.engine->evaluate("globalThis.sent = []; globalThis.nudgeActions = { execNudgeAction: "
                                    "(...call) => sent.push(JSON.stringify(call)) };");
    }

    static QJsonObject page(const QString& title, const QJsonObject& look = {},
                            const QList<QJsonObject>& content = {}) {
        return stepJson(modalJson(look), content, {{"title", title}});
    }
    static Nudge carousel(const QList<QJsonObject>& pages) {
        return makeNudge(7, pages, {{"isCarousel", true}, {"showStepCounter", true}});
    }

    // Negative distances drag to the left. The wait lets the pages come to rest, as they are still
    // moving 0.15 s after a release.
    void swipe(int distance) const {
        screen.drag({195, 500}, {195.0 + distance, 500});
        advanceClock(0.4s);
    }
    // splice(0) returns the recorded calls and clears the array, so a second read in a row gives
    // an empty string. A failed evaluation reads as empty too.
    QString sent() const { return engagement.engine->evaluateToString("sent.splice(0).join(' ')").value_or(""); }
    QRect frame() const { return frameInWindow(manager().activeNudgeViews().at(7).viewController->view()); }
    // What a screen reader says has the keyboard focus.
    static QString focused() {
        // The focused accessible child wins over the widget that contains it, so a control inside
        // the widget is named rather than its container. Without any focus the name is empty.
        QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QAccessibleInterface* child = widget ? widget->focusChild() : nullptr;
        return child ? child->text(QAccessible::Name) : widget ? widget->text(QAccessible::Name) : QString();
    }
    QStringList tabs(int count) const {
        QStringList visited;
        for (int press = 0; press < count; ++press) {
            screen.pressKey(Qt::Key_Tab);
            advanceClock(0.4s);
            visited << focused();
        }
        return visited;
    }

    const Nudge tour = carousel({page("One"), page("Two", {{"titleAlignment", "end"}}), page("Three")});

    // Right to left, the pages lie the other way: the next one comes with a drag to the right.
    void swipesTurnThePages(Qt::LayoutDirection direction) {
        host->setLayoutDirection(direction);
        render(tour);
        // Mirrors the table below: the -51 that turns to the next page becomes a drag of +51 when
        // the layout runs right to left.
        const int towardsTrailing = direction == Qt::RightToLeft ? -1 : 1;
        // Where a title at rest begins: the titles are aligned to the leading edge.
        const auto leadingX = [&](const QString& title) {
            return direction == Qt::RightToLeft ? screen.frame(title).right() : screen.frame(title).left();
        };
        const double restingX = leadingX("One");
        // Each row starts on the page the previous row left. A row without a step expects no
        // message: 50 points either way is too short, and at the first or last page even 120 or
        // 150 points lead nowhere.
        const std::tuple<int, QString, std::optional<int>> swipes[]{
            {120, "One", {}},  {-50, "One", {}},    {-51, "Two", 1}, {50, "Two", {}},
            {-80, "Three", 2}, {-150, "Three", {}}, {80, "Two", 1},
        };
        for (const auto& [distance, title, step] : swipes) {
            SCOPED_TRACE(distance);
            swipe(distance * towardsTrailing);
            EXPECT_THAT(screen.labels().filter(QRegularExpression("One|Two|Three")), ElementsAre(title));
            EXPECT_EQ(sent(), step ? QString(R"([7,{"type":"go_to_step","value":%1},null])").arg(*step) : "");
            // Page Two is exempt because its end-aligned title begins elsewhere. The other titles
            // must return to exactly the starting position, so no part of a drag may remain as an
            // offset.
            EXPECT_TRUE(title == "Two" || leadingX(title) == restingX);
            // The second page's title is aligned to the end, which puts the close button at the leading corner.
            const bool isCloseAtLeading = title == "Two";
            // Right to left on page One both comparisons on the right are false, hence equal, and
            // Close is expected near the left edge.
            EXPECT_EQ(screen.frame("Close").x() < 100, isCloseAtLeading == (direction == Qt::LeftToRight));
        }
    }
};

TEST_F(Carousel, ASwipeOfMoreThanFiftyPointsTurnsThePageAndTellsTheEngine) {
    swipesTurnThePages(Qt::LeftToRight);
}

TEST_F(Carousel, RightToLeftASwipeTowardsTheLeadingEdgeTurnsToTheNextPage) {
    swipesTurnThePages(Qt::RightToLeft);
}

TEST_F(Carousel, RightToLeftTheLeftArrowTurnsToTheNextPage) {
    host->setLayoutDirection(Qt::RightToLeft);
    render(tour);
    screen.pressKey(Qt::Key_Tab);
    // The arrows swap meaning with the layout direction, but Page Down still means next and Page
    // Up previous.
    const std::tuple<Qt::Key, QString, std::optional<int>> keys[]{
        {Qt::Key_Right, "One", {}},  {Qt::Key_Left, "Two", 1},  {Qt::Key_PageDown, "Three", 2},
        {Qt::Key_Left, "Three", {}}, {Qt::Key_Right, "Two", 1}, {Qt::Key_PageUp, "One", 0},
    };
    for (const auto& [key, title, step] : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        screen.pressKey(key);
        advanceClock(0.4s);
        EXPECT_THAT(screen.labels().filter(QRegularExpression("^(One|Two|Three)$")), ElementsAre(title));
        EXPECT_EQ(sent(), step ? QString(R"([7,{"type":"go_to_step","value":%1},null])").arg(*step) : "");
    }
}

TEST_F(Carousel, TheArrowAndPageKeysTurnThePagesAndTabReachesEveryControlOfAPage) {
    // The host claims the same keys as shortcuts. The count must still be zero at the end, so the
    // carousel has to take the keys before they fire.
    int hostShortcuts = 0;
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown})
        QObject::connect(new QShortcut(key, host.get()), &QShortcut::activated, [&] { ++hostShortcuts; });
    host->nameField->setFocus();
    render(carousel({page("One", {}, {shortTextJson("name"), buttonJson("A"), buttonJson("B")}),
                     page("Two", {}, {buttonJson("C")}), page("Three")}));
    // The fifth Tab wraps round to Close without visiting C, which belongs to the next page.
    EXPECT_THAT(tabs(5), ElementsAre("Close", "Your answer", "A", "B", "Close"));

    // In an answer the keys move the cursor.
    EXPECT_THAT(tabs(1), ElementsAre("Your answer"));
    screen.type("ab");
    screen.pressKey(Qt::Key_Left);
    screen.type("c");
    EXPECT_EQ(screen.elements(AccessibilityRole::textField).at(0).value, "acb");
    // Focus has to leave the answer field here, or the keys below would go on moving its cursor.
    EXPECT_THAT(tabs(1), ElementsAre("A"));

    const std::tuple<Qt::Key, QString, std::optional<int>> keys[]{
        {Qt::Key_Left, "One", {}},    {Qt::Key_Right, "Two", 1},       {Qt::Key_PageDown, "Three", 2},
        {Qt::Key_Right, "Three", {}}, {Qt::Key_PageDown, "Three", {}}, {Qt::Key_PageUp, "Two", 1},
        {Qt::Key_Left, "One", 0},     {Qt::Key_PageDown, "Two", 1},
    };
    for (const auto& [key, title, step] : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        screen.pressKey(key);
        advanceClock(0.4s);
        EXPECT_THAT(screen.labels().filter(QRegularExpression("^(One|Two|Three)$")), ElementsAre(title));
        EXPECT_EQ(sent(), step ? QString(R"([7,{"type":"go_to_step","value":%1},null])").arg(*step) : "");
    }
    EXPECT_THAT(tabs(3), ElementsAre("Close", "C", "Close"));
    EXPECT_EQ(hostShortcuts, 0);
}

TEST_F(Carousel, ThePagesFollowTheDragButNotPastTheEnd) {
    render(tour);
    const double restingX = screen.frame("One").x();
    QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, {195, 500});
    // Shifts count from the press at 195: 115 gives -80, while 260 would give +65 but is held at 0
    // because no page precedes the first. The excess is not carried over, so 165 gives -30.
    for (const auto& [x, shift] : {std::pair(115, -80), std::pair(260, 0), std::pair(165, -30)}) {
        QTest::mouseMove(host->windowHandle(), {x, 500});
        EXPECT_EQ(screen.frame("One").x(), restingX + shift);
    }
    QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, {165, 500});
    advanceClock(0.15s);
    // A 30 point drag is too short to turn the page, and 0.15 s after the release it is about
    // halfway back.
    EXPECT_NEAR(screen.frame("One").x(), restingX - 15, 5);
}

TEST_F(Carousel, TheEngineTurnsThePagesWithoutAnEchoEvenBeforeTheyHaveAppeared) {
    const NudgeTheme look = NudgeTheme::resolve(theme, std::nullopt, FormFactorType::modal);
    manager().render(tour, 0, look, {});
    // Rendering the same nudge again before the clock has moved must go to step 2. The
    // out-of-range steps that follow leave it there.
    manager().render(tour, 2, look, {});
    for (const int outside : {3, -1})
        manager().activeNudgeViews().at(7).carouselNavigationController->navigate(outside);
    advanceClock(0.4s);
    EXPECT_TRUE(screen.has("Three"));
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(wasLogged("Navigating to step -1 in carousel nudge"));
}

TEST_F(Carousel, AnswersReachTheEngineAndEachPageTypesWhenItIsReached) {
    const QJsonObject typewriter{{"textAnimation", "typewriter"}};
    render(carousel({page("One", typewriter, {ratingJson("stars", "stars", 5)}),
                     page("Two of the three pages", typewriter, {shortTextJson("name"), buttonJson("Send")}),
                     page("Three")}));
    advanceClock(5s);
    EXPECT_TRUE(screen.has("One"));
    screen.click("4 of 5 stars");

    swipe(-80);
    // The 5 s spent on page One would have finished this title, so its absence shows that typing
    // begins only on arrival.
    EXPECT_FALSE(screen.has("Two of the three pages"));
    advanceClock(5s);
    EXPECT_TRUE(screen.has("Two of the three pages"));
    screen.click(screen.elements(AccessibilityRole::textField).at(0).frame.center());
    screen.type("A");
    screen.savePng("carousel-editing");
    EXPECT_FALSE(screen.has("Close"));
    screen.click("Done");
    screen.click("Send");
    // Keeps the first of any repeated calls, so the check covers their order but not how often
    // each was made.
    engagement.calls.removeDuplicates();
    EXPECT_THAT(engagement.calls, ElementsAre("answer 7 stars advance", "answer 7 name", "exec 7 Send"));
}

TEST_F(Carousel, ItStartsUnansweredAndTakesItsPageAndAnswersToAnotherWindow) {
    const Nudge survey = carousel({page("One", {}, {ratingJson("stars", "stars", 5)}), page("Two")});
    const auto answers = [&] {
        return manager().activeNudgeViews().at(7).viewController->currentRequest().surveyResponses;
    };
    // The answer of 2 passed in here must not show up in the carousel's own responses.
    render(survey, 0, {{"stars", NumberOrNpsResponse{.blockId = "stars", .value = 2, .max = 5}}});
    EXPECT_TRUE(answers().isEmpty());
    screen.click("4 of 5 stars");
    swipe(-80);
    const SurveyResponses given = answers();
    ASSERT_EQ(given.size(), 1);

    // Opening a second window is enough to move the nudge there, with its page and answers,
    // without another render.
    HostApp other;
    EXPECT_TRUE(ViewProbe(other).has("Two"));
    EXPECT_EQ(answers(), given);
}

TEST_F(Carousel, ItFillsANarrowWindowAndFloatsInAWideOne) {
    simulateSafeAreaInsets(host.get(), {0, 47, 0, 34});
    render(tour);
    EXPECT_EQ(frame(), host->rect());
    EXPECT_GT(screen.frame("Close").top(), 47);
    // This click lands inside the 47 point top inset, above Close, and counts as a dismissal of
    // its own, hence two in the list.
    screen.click(QPointF(195, 20));
    screen.click("Close");
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 7", "dismiss 7"));

    host->resize(800, 1000);
    settle();
    // Centred in the window: (800 - 480) / 2 = 160 and (1000 - 700) / 2 = 150.
    EXPECT_EQ(frame(), QRect(160, 150, 480, 700));
    EXPECT_TRUE(isDimmedAt(frame().bottomLeft()));
    screen.savePng("carousel-wide");

    // The window is destroyed while the page turn is still pending, and the clock then runs on
    // past it. Nothing is compared; the test only has to survive.
    screen.drag({400, 500}, {300, 500});
    host.reset();
    advanceClock(1s);
}

} // namespace
} // namespace kestrelon::test
