// Surveys from the first click to the answers that the integration receives.

#include "Journey.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollArea>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// Steps are numbered from 0 in the story, and each expected list also proves that nothing else was
// reported in between.
class Survey : public Journey {
protected:
    // Three steps: Score is 0, Sorry is 1 and Glad is 2. A score above 6 jumps to 2, so 9 gives
    // "Viewed 2" straight after step 0, while 3 matches no rule and goes on to step 1. Send on
    // step 1 has to complete the survey itself, or the unhappy user would be led on to Glad.
    void startBranching() {
        const QJsonObject rules = json(R"({"conditionalActions": [
            {"operator": "gt", "operand": 6, "action": {"type": "go_to_step", "value": 2}}]})")
                                      .toObject();
        // The rules and the required flag sit on the same question: Next without a score stays on
        // the step and shows "Please answer".
        start({step("Score", modalJson(),
                    {ratingJson("nps", "nps", 10, merged(rules, requiredJson())), buttonJson("Next")}),
               step("Sorry", modalJson(),
                    {longTextJson("why"), buttonJson("Back", "step_back"), buttonJson("Send", "complete")}),
               step("Glad", modalJson(),
                    {listJson("likes", {"Maps", "Weather"}, {{"listType", "multiple"}, {"otherOption", otherOption}}),
                     buttonJson("Back", "step_back"), buttonJson("Send")})});
    }

    // At a typist's pace, so that keys arrive before, during and after the change to the editing layout.
    void typeOverTime(const QString& text) const {
        for (const QChar character : text) {
            screen.type(character);
            // Lets the delays and animations run between two keys. Typing it all at once would put
            // every key into the same moment of the layout change.
            advanceClock(30ms);
        }
    }

    // Comes after the two listed choices, Maps at 0 and Weather at 1, so it is reported as index 2
    // followed by its text.
    const QJsonObject otherOption{{"enabled", true}, {"label", "Other"}};
};

TEST_F(Survey, ALowScoreLeadsToTheTextQuestionAndKeepsItsAnswerAcrossSteps) {
    startBranching();
    // Nothing is answered yet, so this click must add no entry to the story.
    screen.click("Next");
    EXPECT_TRUE(screen.has("Please answer"));
    tap("3");
    tap("Next");
    // A plain click, not a tap: the first keys must arrive while the editing layout is still
    // coming up.
    screen.click("Your answer");
    typeOverTime("Too \"slow\"\nand ünclear");
    tap("Done");
    // Step 0 is viewed again, but its score of 3 is kept: the next tap passes the required
    // question with no new answer reported.
    tap("Back");
    tap("Next");
    screen.click("Your answer");
    typeOverTime("!");
    // Ends the editing as Done does, without closing the survey. The answer then reported is the
    // whole text with the added "!", not the addition alone.
    screen.pressKey(Qt::Key_Escape);
    tap("Send");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered nps=3", "Viewed 1", "Answered why=Too \"slow\"\nand ünclear",
                                     "Viewed 0", "Viewed 1", "Answered why=Too \"slow\"\nand ünclear!", "Completed 1"));
}

TEST_F(Survey, AHighScoreSkipsToTheListWithItsOtherAnswer) {
    startBranching();
    tap("9");
    tap("Next");
    tap("Maps");
    tap("Other");
    screen.click(screen.elements(AccessibilityRole::textField).at(0).frame.center());
    typeOverTime("Summit photos");
    tap("Done");
    tap("Send");
    // Only the start and the end are compared; how often the list reports while Other is chosen
    // and typed is left open.
    EXPECT_THAT(story().mid(0, 4), ElementsAre("Viewed 0", "Answered nps=9", "Viewed 2", "Answered likes=0"));
    EXPECT_THAT(story().last(2), ElementsAre("Answered likes=0,2,Summit photos", "Completed 2"));
}

TEST_F(Survey, ALoneChoiceMovesOnByItselfAndByItsRules) {
    // The operand is compared with the choice's label, while the story reports its index, 1. The
    // value 3 is a step index, so the step "Skipped" is never viewed.
    const QJsonObject skip = json(R"({"conditionalActions": [
        {"operator": "eq", "operand": "Never", "action": {"type": "go_to_step", "value": 3}}]})")
                                 .toObject();
    start({step("Stars", popoverJson(), {ratingJson("stars", "stars", 5)}),
           step("How often", popoverJson(), {listJson("use", {"Daily", "Never"}, skip)}),
           step("Skipped", popoverJson(), {}), step("Mood", popoverJson(), {ratingJson("mood", "numbers", 5)})});
    screen.click("2 of 5 stars");
    // Shorter than the wait before the step moves on, so the second choice still lands on it. Both
    // answers are reported, but the step is left once.
    advanceClock(0.1s);
    tap("5 of 5 stars");
    tap("Never");
    tap("4");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered stars=2", "Answered stars=5", "Viewed 1", "Answered use=1",
                                     "Viewed 3", "Answered mood=4", "Completed 3"));
}

TEST_F(Survey, AnAnswerThatIsStillBeingTypedSurvivesARefreshANewThemeAndAShutdown) {
    start({step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})});
    screen.click("Your answer");
    typeOverTime("one ");
    // Counted before the refresh, so that the wait ends only on a request made after it.
    const auto fetches = sdk.server.requests().size();
    sdk.engagement->refresh();
    ASSERT_TRUE(waitUntil([&] { return sdk.server.requests().size() > fetches; }));
    typeOverTime("two ");
    sdk.engagement->screen("Elsewhere");
    host->resize(800, 500);
    typeOverTime("three ");
    sdk.engagement->setThemeMode(ThemeMode::dark);
    typeOverTime("four");
    // No button was pressed: the shutdown itself hands over the text, once and whole, and the
    // survey isn't completed.
    sdk.engagement->shutdown();
    settle();
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered why=one two three four"));
}

TEST_F(Survey, AnAnswerThatIsStillBeingTypedReachesTheEngineWhenTheSdkGoesRightAfterAShutdown) {
    start({step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})});
    screen.click("Your answer");
    typeOverTime("last words");
    sdk.engagement->shutdown();
    // No events are processed between the two calls, so the answer must outlive the object that
    // took it.
    sdk.engagement.reset();
    EXPECT_TRUE(waitUntil([&] { return story().contains("Answered why=last words"); }));
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered why=last words"));
}

// Keys after a long paste go on reaching the engine in full, whatever ends the step right after the last of them.
class LongAnswer : public Survey, public testing::WithParamInterface<const char*> {};

// The answer is over the limit, so that Send is held back: the button that is left is the editing layout's.
INSTANTIATE_TEST_SUITE_P(Ends, LongAnswer, testing::Values("Done", "closeAll", "shutdown"));

TEST_P(LongAnswer, ReachesTheEngineWholeWhateverComesRightAfterTheLastKey) {
    // 28 characters 20,000 times, 560,000 in all.
    const QString pasted = QString("The maps could load faster.\n").repeated(20'000);
    const std::string end = GetParam();
    start({step("Why", modalJson(), {longTextJson("why"), buttonJson("Send", "complete")})});
    screen.click("Your answer");
    QApplication::clipboard()->setText(pasted);
    screen.pressKey(Qt::Key_V, Qt::ControlModifier);
    typeOverTime("ok");
    // Leaves "o" of "ok". An answer ending in "ok" would mean that this last key was lost.
    screen.pressKey(Qt::Key_Backspace);
    // The clock isn't advanced after the last key, so nothing held back by a delay has had time to
    // go out.
    if (end == "shutdown")
        sdk.engagement->shutdown();
    else if (end == "closeAll")
        sdk.engagement->closeAll();
    else
        tap(QString::fromStdString(end));
    const QString answered = "Answered why=" + pasted + "o";
    // Looks at the latest answer. While there is none the index is -1, for which value() gives an
    // empty string, and the wait goes on.
    EXPECT_TRUE(waitUntil(
        [&] { return story().filter("Answered").value(-1 + story().filter("Answered").size()) == answered; }));
    EXPECT_TRUE(story().contains(answered));
}

struct Setting {
    std::string name;
    QJsonObject formFactor;
    QJsonObject nudge = {};
};

// Also names the tests, through PrintToStringParamName, so each name must be unique and made of
// letters, digits or underscores.
void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

class TypedAnswer : public Survey, public testing::WithParamInterface<Setting> {};

INSTANTIATE_TEST_SUITE_P(Everywhere, TypedAnswer,
                         testing::Values(Setting{"modal", modalJson()},
                                         Setting{"vertical", modalJson({{"layout", "vertical"}})},
                                         Setting{"popover", popoverJson()},
                                         Setting{"horizontal", popoverJson("center", {{"layout", "horizontal"}})},
                                         Setting{"pin", pinJson("row1", {{"isOpenByDefault", true}})},
                                         Setting{"tooltip", tooltipJson("row8", {{"marker", markerJson()}})},
                                         Setting{"card", cardJson("primaryButton")},
                                         Setting{"declaredCard", cardJson("declared")},
                                         Setting{"carousel", modalJson(), {{"isCarousel", true}}}),
                         testing::PrintToStringParamName());

TEST_P(TypedAnswer, LosesNoKeyAndTheHostsFieldGetsTheFocusBack) {
    // Made before the start, so that the "declared" card has its place when the nudge looks for
    // it.
    kestrelonView(host->scrollArea, "declared");
    host->nameField->setFocus();
    screen.type("Ad");
    start({step("Why", GetParam().formFactor, {shortTextJson("why"), buttonJson("Send")})}, GetParam().nudge);
    advanceClock(1s);
    // Only a setting that starts closed behind its marker needs this.
    if (screen.has(marker))
        tap(marker);

    screen.click("Your answer");
    typeOverTime("Every key arrives in order");
    // Done is there only where the setting has switched to an editing layout.
    if (screen.has("Done"))
        tap("Done");
    tap("Send");
    // Typed without clicking the field: it reads "Ada" only if the focus came back and no key of
    // the answer leaked into it.
    screen.type("a");

    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered why=Every key arrives in order", "Completed 0"));
    EXPECT_EQ(host->nameField->text(), "Ada");
}

} // namespace
} // namespace kestrelon::test
