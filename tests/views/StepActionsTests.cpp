/*
 * Presses buttons, links and pictures in a ShownStep and compares the calls recorded in its
 * actions. A press that goes through first determines an action and then executes one, while an
 * empty list means that it was held back. Buttons are held back by open required questions, by
 * answers that are too long and by text that is still being typed. The answers and highlights live
 * in the step's store, the typing in its coordinator, and the tests reach into both.
 */
#include "ShownStep.h"

#include "harness/OpenedUrls.h"
#include "targeting/AnchorActionRegistry.h"
#include "views/step/ActionsView.h"

#include <QApplication>
#include <QClipboard>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Takes a JSON value instead of a string so that a test can pass null as the type.
QJsonObject typedButton(const QString& label, const QJsonValue& type) {
    return buttonJson(label, "step_forward", {{"buttonType", type}});
}

// Cards have no editing layout, so their buttons stay in sight while an answer is typed.
QJsonObject cardStep(const QList<QJsonObject>& content) {
    return stepJson(cardJson("feed"), content);
}

bool isEnabled(const ShownStep& step, const QString& title) {
    return step.find("nudgeButton_" + title).isEnabled;
}

TEST(StepActions, PrimaryButtonsComeFirstAndAnUntypedOneOnlyLooksPrimary) {
    // The buttons are given out of order on purpose. One has spaces in its label, which are kept,
    // and one has a null label, which shows as "Continue".
    const ShownStep step(
        stepJson(modalJson(), {typedButton("third", "tertiary"), typedButton("later", "snooze"), buttonJson("  one "),
                               typedButton("second", "secondary"), typedButton("untyped", QJsonValue::Null),
                               buttonJson("", "dismiss", {{"label", QJsonValue::Null}})}));

    // The two primary buttons move to the front and the rest keep their order. The one with a null
    // type stays among the rest, behind "second".
    EXPECT_THAT(step.labels(),
                ElementsAre("Title", "  one ", "Continue", "third", "later", "second", "untyped", "Close"));
    const auto colorOf = [&](const QString& title) {
        // Takes the same spot of each button, 20 in and 10 down, so that the background colours
        // can be compared.
        return step.pixel(step.button(title).topLeft() + QPointF(20, 10));
    };
    // A null type gets the primary colour without the primary place, and "snooze" looks like
    // "secondary".
    EXPECT_EQ(colorOf("untyped"), colorOf("Continue"));
    EXPECT_EQ(colorOf("later"), colorOf("second"));
    EXPECT_NE(colorOf("untyped"), colorOf("second"));
}

TEST(StepActions, APressRunsWhatTheEngineChoosesUnlessTheHostHandlesTheClick) {
    int hostClicks = 0;
    // The registry is shared by the whole process and this handler refers to a local variable, so
    // it is removed again at the end.
    AnchorActionRegistry::shared().register_("cart", [&] { ++hostClicks; });
    // No chosen action is executed as null, and a click that no handler is registered for is
    // executed as it is. For "cart" the host's handler runs and the step moves forward instead.
    const struct {
        std::optional<Action> chosen;
        QString executed;
    } cases[] = {{DismissAction{}, "exec 1 dismiss"},
                 {std::nullopt, "exec 1 null"},
                 {ClickAction{.value = "unknown"}, "exec 1 click"},
                 {ClickAction{.value = "cart"}, "exec 1 step_forward"}};
    for (const auto& [chosen, executed] : cases) {
        ShownStep step(stepJson(modalJson(), {buttonJson("Go")}));
        step.actions.determinedAction = chosen;
        step.click("nudgeButton_Go");
        EXPECT_THAT(step.actions.calls, ElementsAre("determine Go", executed));
    }
    // Of the four presses, only the one that chose "cart" reached the handler.
    EXPECT_EQ(hostClicks, 1);
    AnchorActionRegistry::shared().unregister("cart");
}

TEST(StepActions, AHeldBackButtonExplainsItselfAndHighlightsTheOpenQuestions) {
    const ShownStep step(
        cardStep({listJson("plan", {"Free", "Team"}, requiredJson("Pick a plan")),
                  shortTextJson("why", requiredJson("Say why")), ratingJson("optional", "stars", 5), buttonJson("Send"),
                  buttonJson("Back", "step_back"), buttonJson("Later", "snooze")}));
    // A leftover highlight, which the press below must replace and not add to.
    step.store->highlightedBlockIds.set({"stale"});
    // Going back or snoozing needs no answers.
    EXPECT_TRUE(isEnabled(step, "Back") && isEnabled(step, "Later"));

    step.click("nudgeButton_Send");
    EXPECT_THAT(step.actions.calls, IsEmpty());
    // The rating is unanswered too, but it is not required and so not highlighted.
    EXPECT_EQ(step.store->highlightedBlockIds.peek(), QSet<QString>({"plan", "why"}));
    // The message of the first open question is still there 2.9 s after the press and gone by 3.4
    // s.
    advanceClock(2.9s);
    EXPECT_LT(step.frame("Pick a plan").bottom(), step.button("Send").top());
    step.savePng("step-held-back");
    advanceClock(0.5s);
    EXPECT_FALSE(step.has("Pick a plan"));

    step.click("Team");
    step.click(step.elements(AccessibilityRole::textField).at(0).frame.center());
    // Spaces alone are no answer. With the plan chosen, the message is now that of the second
    // question.
    step.type("  ");
    step.click("nudgeButton_Send");
    EXPECT_TRUE(step.has("Say why"));
    EXPECT_EQ(step.store->highlightedBlockIds.peek(), QSet<QString>({"why"}));

    step.click(step.elements(AccessibilityRole::textField).at(0).frame.center());
    step.type("price");
    step.click("nudgeButton_Send");
    EXPECT_THAT(step.actions.calls, ElementsAre("determine Send", "exec 1 null"));
    // The optional rating was never touched and has no entry among the responses.
    EXPECT_THAT(step.actions.lastResponses.keys(), ElementsAre("plan", "why"));
}

// Taking back every choice of a multiple-choice list still answers it: the user has chosen none.
TEST(StepActions, ARequiredChoiceThatWasUntickedStaysAnswered) {
    const ShownStep step(cardStep(
        {listJson("tools", {"Mail", "Chat"}, merged(requiredJson(), {{"listType", "multiple"}})), buttonJson("Send")}));
    // Nothing has been touched yet, which counts differently from a choice that was made and taken
    // back.
    EXPECT_FALSE(isEnabled(step, "Send"));
    step.click("Chat");
    EXPECT_TRUE(isEnabled(step, "Send"));
    step.click("Chat");
    EXPECT_TRUE(isEnabled(step, "Send"));
}

TEST(StepActions, AThousandEmojisPassAndOneMoreHoldsTheButtonBackSilently) {
    const ShownStep step(
        cardStep({longTextJson("story", requiredJson()), buttonJson("Send"), buttonJson("Back", "step_back")}));
    // A family and a flag are two characters to the reader but 8 and 4 UTF-16 units. Repeated 500
    // times they make 1000 characters in 6000 units, so this passes only if whole characters are
    // counted.
    QApplication::clipboard()->setText(QString("👩‍👩‍👧🇳🇴").repeated(500));
    step.click(step.elements(AccessibilityRole::textField).at(0).frame.center());
    step.pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(isEnabled(step, "Send"));

    // The 1001st character. It blocks "Send" but not the way back.
    step.type("!");
    EXPECT_FALSE(isEnabled(step, "Send"));
    EXPECT_TRUE(isEnabled(step, "Back"));
    step.click("nudgeButton_Send");
    // Unlike a missing answer, an overlong one brings up no message.
    EXPECT_FALSE(step.has("Please answer"));
    EXPECT_THAT(step.actions.calls, IsEmpty());
}

TEST(StepActions, EveryTextOfAnAnswerCountsTowardsTheLimit) {
    const QString tooLong(1001, 'a');
    // Each answer hides the long text in another field, and one of them behind a short text in the
    // same list.
    const SurveyResponse answers[] = {StringResponse{.value = tooLong}, StringResponse{.stringResponse = tooLong},
                                      StringResponse{.otherText = tooLong},
                                      StringMultiResponse{.stringResponse = {"fine", tooLong}},
                                      StringMultiResponse{.otherText = tooLong}};
    // The harmless answer comes along to show that one overlong answer among several is enough.
    for (const SurveyResponse& answer : answers)
        EXPECT_TRUE(hasOverlongTextAnswer({{"a", NumberOrNpsResponse{}}, {"b", answer}}));
    // The text that goes with a number answer is not limited.
    EXPECT_FALSE(hasOverlongTextAnswer({{"a", NumberOrNpsResponse{.stringResponse = tooLong}}}));
}

TEST(StepActions, ABannerIgnoresQuestionsThatItDoesNotShow) {
    const ShownStep step(stepJson(bannerJson(), {shortTextJson("why", requiredJson()), buttonJson("Go")}));
    EXPECT_THAT(step.elements(AccessibilityRole::textField), IsEmpty());
    // The question is required but has no field here, so nobody could answer it. Counting it would
    // block the button for good.
    EXPECT_TRUE(isEnabled(step, "Go"));
}

TEST(StepActions, ButtonsWaitUntilTheTextHasBeenTyped) {
    const ShownStep step(
        stepJson(modalJson({{"textAnimation", "typewriter"}}), {markdownJson("Hello"), buttonJson("Go")}));
    // Both places are taken before the typing starts, so that they can be compared and clicked
    // while the button is not visible.
    const QRectF card = step.card();
    const QPointF onButton = step.button("Go").topLeft() + QPointF(20, 10);
    step.typing->scheduleNext();

    advanceClock(0.8s);
    // White at the button's place means that it is not drawn yet. A click there does nothing, and
    // the card has its final size already, so nothing jumps later.
    EXPECT_EQ(step.pixel(onButton), Qt::white);
    step.click(onButton);
    EXPECT_THAT(step.actions.calls, IsEmpty());
    EXPECT_EQ(step.card(), card);

    // 1.4 s after the start the text is complete and the same click goes through.
    advanceClock(0.6s);
    EXPECT_NE(step.pixel(onButton), Qt::white);
    step.click(onButton);
    EXPECT_THAT(step.actions.calls, ElementsAre("determine Go", "exec 1 null"));
}

TEST(StepActions, AnyTextAnimationHoldsTheButtonsBackWhileSomethingIsTyped) {
    // Even the value "none" makes the button wait; a null value does not.
    for (const auto& [animation, waits] : {std::pair{QJsonValue("none"), true}, {QJsonValue(), false}}) {
        const ShownStep step(stepJson(modalJson({{"textAnimation", animation}}), {buttonJson("Go")}));
        const QPointF onButton = step.button("Go").center();
        // Its animation does nothing when run, so the typing stays unfinished during the test.
        step.typing->register_({.identifier = "endless", .animation = [](const Task&) {}, .showInFull = [] {}});
        step.typing->scheduleNext();
        advanceClock(1s);
        step.click(onButton);
        EXPECT_EQ(step.actions.calls.isEmpty(), waits);
    }
}

TEST(StepActions, CloseDismissesAnythingButATooltipAndIsOptional) {
    // The same control calls "closeTooltip" in a tooltip and "dismiss" in a modal.
    for (const auto& [formFactor, call] : {std::pair{modalJson(), "dismiss"}, {tooltipJson("help"), "closeTooltip"}}) {
        const ShownStep step(stepJson(formFactor));
        step.click("Close");
        EXPECT_THAT(step.actions.calls, ElementsAre(call));
    }
    // A nudge that is not dismissible has no such control at all.
    EXPECT_FALSE(ShownStep(stepJson(modalJson()), {.nudge = {{"isDismissible", false}}}).has("Close"));
}

TEST(StepActions, ALinkInTheTitleIsReported) {
    const OpenedUrls opened;
    const ShownStep step(stepJson(modalJson(), {}, {{"title", "[News](https://example.com/news)"}}));
    step.click("News");
    // A link in the title is only reported here, whereas the image link in the next test is
    // reported and then executed.
    EXPECT_THAT(step.actions.calls, ElementsAre("linkTap 1 1 https://example.com/news"));
}

TEST(StepActions, OnlyALinkMakesAnImageTappable) {
    const ImageServer server;
    const auto callsAfterTap = [&](const QString& type) {
        const QJsonObject action{{"type", type}, {"value", "app://plans"}};
        const ShownStep step(stepJson(modalJson(), {server.block({{"action", action}})}));
        // Waits for the picture first, as there is nothing to click before it has loaded.
        step.click(step.picture().center());
        return step.actions.calls;
    };
    EXPECT_THAT(callsAfterTap("link"), ElementsAre("linkTap 1 1 app://plans", "executeLink app://plans"));
    // The same tap with a "click" action on the image calls nothing.
    EXPECT_THAT(callsAfterTap("click"), IsEmpty());
}

} // namespace
} // namespace kestrelon::test
