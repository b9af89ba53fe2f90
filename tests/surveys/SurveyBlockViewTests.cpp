/*
 * Checks what the questions have in common when SurveyBlockView shows them: error borders, the
 * space under the label and a layout that stays inside the step. Frames come from the
 * accessibility elements and colours from a screenshot, so the tests judge what is on the screen.
 * Highlighting runs through the shared store, where a test marks block ids and an answer lifts the
 * mark from its own question.
 */
#include "SurveyScreen.h"
#include "theme/Palette.h"

namespace kestrelon {
namespace {

using namespace test;

TEST(SurveyBlockView, AFlaggedQuestionHasErrorBordersUntilItIsAnswered) {
    const SurveyScreen screen({ratingJson("rating", "numbers", 3), listJson("list", {"A"}), shortTextJson("text"),
                               listJson("dropdown", {"B"}, {{"displayType", "dropdown"}})});
    // Marking the ids in the store is enough to recolour questions that are already on the screen.
    screen.store->highlightedBlockIds.set({"rating", "list", "text", "dropdown"});
    for (const QRectF& frame : {screen.frame("1"), screen.frame("A"), screen.input().frame, screen.frame("Select...")})
        EXPECT_EQ(screen.borderAt(frame), Palette::contentError);

    screen.click("3");
    // The click went to 3, yet button 1 loses its error border too, as the mark belongs to the
    // whole question. The list is still unanswered and keeps its own.
    EXPECT_EQ(screen.borderAt(screen.frame("1")), Palette::borderPrimaryLight);
    EXPECT_EQ(screen.borderAt(screen.frame("A")), Palette::contentError);
}

TEST(SurveyBlockView, TheLabelStandsEightPointsAboveItsControlUnlessTheThemeHasTheNewerPadding) {
    // The presence of --layout-padding-v2 decides, not its value: even with 0 the gap of 20
    // applies, and without it the same gap is ignored in favour of 8.
    const std::pair<QJsonObject, double> cases[] = {{{{"--layout-gap", 20}}, 8},
                                                    {{{"--layout-gap", 20}, {"--layout-padding-v2", 0}}, 20}};
    for (const auto& [variables, spacing] : cases) {
        const SurveyScreen screen({markdownJson("Not a question"), listJson("q", {"A"}, {{"label", "Pick"}})},
                                  {.theme = themeJson("lightMode", variables)});
        // The markdown block adds no label, so only the question's own two are found.
        EXPECT_EQ(screen.labels(), (QStringList{"Pick", "A"}));
        EXPECT_EQ(screen.frame("A").top() - screen.frame("Pick").bottom(), spacing);
    }
}

TEST(SurveyBlockView, EveryControlStaysInsideTheStepWithoutOverlapInLightAndDark) {
    const QJsonObject ends{{"lowerLabel", "Not at all"}, {"upperLabel", "Very much"}};
    // The empty label makes this row appear as "Other", the name clicked further down.
    const QJsonObject other{{"enabled", true}, {"label", ""}, {"placeholderLabel", "Tell us more"}};
    const QList<QJsonObject> blocks{
        ratingJson("stars", "stars", 5, merged(ends, {{"label", "How do you like the new dashboard?"}})),
        ratingJson("emojis", "emojis", 5),
        ratingJson("nps", "nps", 10, merged(ends, {{"label", "Would you recommend us?"}})),
        listJson("single", {"Daily", "Only when something has gone wrong and I need to find out why"}),
        listJson("multi", {"Reports"}, {{"listType", "multiple"}, {"otherOption", other}}),
        listJson("dropdown", {"Design"}, {{"displayType", "dropdown"}, {"label", "Your team"}}),
        longTextJson("text", {{"label", "Anything else?"}}),
    };
    for (const QString mode : {"lightMode", "darkMode"}) {
        const SurveyScreen screen(blocks, {.theme = themeJson(mode)});
        screen.resize({360, 960});
        for (const char* choice : {"4 of 5 stars", "🙂", "9", "Daily", "Other"})
            screen.click(choice);
        screen.savePng("survey-" + mode);

        QList<QRectF> frames;
        for (const AccessibilityElement& element : screen.elements()) {
            // A padding of 12 leaves 12 to 348 across and 12 to 948 down; the rectangle grants
            // half a point more on each side for rounding.
            EXPECT_TRUE(QRectF(11.5, 11.5, 337, 937).contains(element.frame)) << qPrintable(element.label);
            // Comparing with the earlier frames covers each pair once. Frames that merely touch do
            // not intersect.
            for (const QRectF& earlier : frames)
                EXPECT_FALSE(earlier.intersects(element.frame)) << qPrintable(element.label);
            frames << element.frame;
        }
    }
}

} // namespace
} // namespace kestrelon
