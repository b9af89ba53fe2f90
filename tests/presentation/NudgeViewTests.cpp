/*
 * Checks when an answer moves a nudge on without a button, and which answers a rendered step keeps
 * and reports. One test puts decoded step JSON straight to shouldAutoAdvance; the other renders
 * through the fixture's window manager, clicks, and reads the calls that the engagement wrote
 * down.
 */
#include "PresentationTest.h"

#include "model/SurveyResponseStore.h"
#include "presentation/NudgeView.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using NudgeAnswers = PresentationTest;

TEST(AutoAdvance, OnlyTheAnswerToALoneChoiceWithoutAButtonAdvances) {
    const QJsonObject stars = ratingJson("choice", "stars", 5);
    const QJsonObject list = listJson("choice", {"A", "B"});
    // Text fields and markdown beside the answered choice do not stop the step from advancing, but
    // a button, a second rating or a list of type multiple does.
    const struct {
        QList<QJsonObject> content;
        QString answered;
        bool advances;
    } cases[]{
        {{stars, shortTextJson("text")}, "choice", true},
        {{stars, shortTextJson("text")}, "text", false},
        {{markdownJson("Pick"), list}, "choice", true},
        {{list, buttonJson("Send")}, "choice", false},
        {{listJson("choice", {"A"}, {{"listType", "multiple"}})}, "choice", false},
        {{stars, ratingJson("other", "nps", 10)}, "choice", false},
        {{shortTextJson("text")}, "text", false},
    };
    for (const auto& [content, answered, advances] : cases) {
        const QJsonObject step = stepJson(modalJson(), content);
        EXPECT_EQ(shouldAutoAdvance(decoded<NudgeStep>(step), StringResponse{.blockId = answered}), advances)
            << QDebug::toString(step).toStdString();
    }
}

TEST_F(NudgeAnswers, AStepStartsWithItsOwnAnswersAndSendsEachNewOneOnce) {
    const Nudge nudge = makeNudge(7, {stepJson(popoverJson(), {ratingJson("stars", "stars", 5)})});
    render(nudge, 0,
           {{"stars", NumberOrNpsResponse{.blockId = "stars", .value = 2, .max = 5}},
            {"elsewhere", StringResponse{.blockId = "elsewhere"}}});
    // The step has no block elsewhere, so that answer is left out of its store; the given stars
    // are kept but not sent.
    EXPECT_THAT(controller(7)->context().surveyResponseStore->responses.get().keys(), ElementsAre("stars"));
    EXPECT_THAT(engagement.calls, ElementsAre());

    screen.click("4 of 5 stars");
    host->resize(320, 600);
    screen.click("4 of 5 stars");
    // Two clicks give two calls although both choose 4; the resize between them adds none.
    EXPECT_THAT(engagement.calls, ElementsAre("answer 7 stars advance", "answer 7 stars advance"));
}

} // namespace
} // namespace kestrelon::test
