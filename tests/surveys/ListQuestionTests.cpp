/*
 * Clicks through list and dropdown questions on a SurveyScreen and compares the last answer sent
 * with the expected JSON. question() offers A, B and C at the indices 0 to 2 and the other option
 * E behind them at 3; answer() builds the record that a choice should send. The tests follow
 * single and multiple choices, restored answers, shuffled options, the text typed for the other
 * option, and the editing layout that hides the remaining rows.
 */
#include "SurveyScreen.h"

#include <QJsonDocument>

namespace kestrelon {
namespace {

using namespace test;

// The options A, B and C, and the other option E.
QJsonObject question(const QJsonObject& extra = {}) {
    const QJsonObject other{{"enabled", true}, {"label", "E"}, {"placeholderLabel", "Tell us"}};
    return listJson("q", {"A", "B", "C"}, merged({{"otherOption", other}}, extra));
}

// Value and labels come as JSON text, so one helper serves a single choice, 1 with "B", and a
// list, [2, 0] with ["C", "A"]. A null otherText leaves the key out, while "" writes it as an
// empty text.
QJsonObject answer(const QString& value, const QString& labels, const char* otherText = nullptr) {
    const QJsonObject common{
        {"type", "string"}, {"blockId", "q"}, {"value", json(value)}, {"stringResponse", json(labels)}};
    return otherText ? merged(common, {{"otherText", otherText}}) : common;
}

// A card has no editing layout, so all rows stay while one types.
const SurveySetup inCard{.formFactor = cardJson("feed")};

TEST(ListQuestion, ASingleChoiceCarriesTheOtherTextOnlyWhileThatOptionIsChosen) {
    const SurveyScreen screen({question()}, inCard);
    screen.click("B");
    EXPECT_EQ(screen.lastAnswer(), answer("1", R"("B")"));
    screen.click("E");
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")", ""));
    screen.clickInput();
    screen.type("x");
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")", "x"));
    screen.click("A");
    EXPECT_EQ(screen.lastAnswer(), answer("0", R"("A")"));
    // Leaving E takes its input off the screen, but the typed text is remembered: the next click
    // on E sends "x" again.
    EXPECT_TRUE(screen.elements(AccessibilityRole::textField).empty());
    screen.click("E");
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")", "x"));
    EXPECT_EQ(screen.checkedLabels(), QStringList{"E"});
    // The clicks on B, E, A and E send one answer each and the typed letter a fifth. Focusing the
    // input sends nothing.
    EXPECT_EQ(screen.sent.size(), 5);
}

TEST(ListQuestion, AMultipleChoiceKeepsTheOrderOfTheClicks) {
    const SurveyScreen screen({question({{"listType", "multiple"}})});
    // A click on a new option adds it at the end, a second click takes it out and leaves the
    // others in order: [2, 0, 3] without C is [0, 3]. The other text goes along only while 3 is in
    // the list, and an empty choice is still sent as [].
    const std::pair<const char*, QJsonObject> clicks[] = {
        {"C", answer("[2]", R"(["C"])")},
        {"A", answer("[2, 0]", R"(["C", "A"])")},
        {"E", answer("[2, 0, 3]", R"(["C", "A", "E"])", "")},
        {"C", answer("[0, 3]", R"(["A", "E"])", "")},
        {"E", answer("[0]", R"(["A"])")},
        {"A", answer("[]", "[]")},
    };
    for (const auto& [label, expected] : clicks) {
        screen.click(label);
        EXPECT_EQ(screen.lastAnswer(), expected);
    }
}

TEST(ListQuestion, RestoresByLabelWithoutWriting) {
    // The stored indices are all 9, which no option has, so only the labels can restore the
    // choice. "Gone" is not offered and is dropped.
    const SurveyScreen screen({question({{"listType", "multiple"}})}, {.responses = R"({"q": {"type": "string",
        "blockId": "q", "value": [9, 9, 9], "stringResponse": ["E", "Gone", "A"], "otherText": "kept"}})"});
    // Checked labels are read in screen order, so A comes before E although E was stored first.
    EXPECT_EQ(screen.checkedLabels(), (QStringList{"A", "E"}));
    EXPECT_EQ(screen.input().widget->property("text"), "kept");
    EXPECT_TRUE(screen.sent.isEmpty());

    screen.click("B");
    // The next click writes fresh indices for the restored labels, E as 3 and A as 0, keeps their
    // stored order and adds B at the end.
    EXPECT_EQ(screen.lastAnswer(), answer("[3, 0, 1]", R"(["E", "A", "B"])", "kept"));
}

TEST(ListQuestion, ASingleChoiceAndADropdownRestoreOnlyASingleAnswerWhoseLabelTheyOffer) {
    // The first case stores index 0 with the label "B", and the label wins. An unknown label
    // restores nothing and keeps its other text hidden, and a stored list is not taken for a
    // single choice.
    const std::tuple<QJsonObject, QStringList, QStringList> cases[] = {
        {answer("0", R"("B")"), {"B"}, {}},
        {answer("3", R"("E")", "kept"), {"E"}, {"kept"}},
        {answer("3", R"("Gone")", "stale"), {}, {}},
        {answer("[1]", R"(["B"])"), {}, {}},
    };
    for (const auto& [stored, chosen, otherTexts] : cases)
        for (const bool isDropdown : {false, true}) {
            const SurveyScreen screen({question({{"displayType", isDropdown ? "dropdown" : "list"}})},
                                      {.responses = QJsonDocument(QJsonObject{{"q", stored}}).toJson()});
            if (isDropdown)
                EXPECT_EQ(screen.labels().first(), chosen.value(0, "Select..."));
            else
                EXPECT_EQ(screen.checkedLabels(), chosen);
            QStringList shownTexts;
            for (const AccessibilityElement& input : screen.elements(AccessibilityRole::textField))
                shownTexts << input.value;
            EXPECT_EQ(shownTexts, otherTexts);
            EXPECT_TRUE(screen.sent.isEmpty());
        }
}

// The editing layout builds the question anew, twice; the order is still the one drawn when it first showed.
TEST(ListQuestion, AShuffledListKeepsItsOrderAndTheConfiguredIndices) {
    // Sixteen options, without an e that could be mistaken for the other option E. They can be
    // drawn in some 20 million million orders, so a shuffle that returns the configured one by
    // chance is out of the question.
    const QStringList options = QString("a b c d f g h i j k l m n o p q").split(' ');
    const QJsonObject shuffled = question({{"isOrderRandom", true}, {"options", QJsonArray::fromStringList(options)}});
    for (int trial = 0; trial < 6; ++trial) {
        const SurveyScreen screen({shuffled}, {.rebuildsForEditing = true});
        const QStringList shown = screen.labels();
        EXPECT_EQ(shown.last(), "E");
        EXPECT_THAT(shown.first(options.size()), testing::UnorderedElementsAreArray(options));
        EXPECT_NE(shown.first(options.size()), options);

        screen.click("c");
        // The index is the place in the configured list, 2 for c, wherever the shuffle has put it
        // on the screen.
        EXPECT_EQ(screen.lastAnswer(), answer("2", R"("c")"));
        EXPECT_EQ(screen.labels(), shown);

        screen.click("E");
        screen.clickInput();
        screen.type("why");
        // Typing has to have started the editing, or the layout would not be rebuilt and the order
        // checked below would prove nothing.
        ASSERT_TRUE(screen.keyboard->isEditingMode.get());
        screen.keyboard->endEditing();
        // E follows the sixteen configured options, so its index is 16.
        EXPECT_EQ(screen.lastAnswer(), answer("16", R"("E")", "why"));
        EXPECT_EQ(screen.labels().first(options.size()), shown.first(options.size())) << trial;
        screen.savePng("shuffled-list-after-done");
    }
}

TEST(ListQuestion, TheOtherOptionNeedsToBeEnabledAndToHaveALabelOfItsOwn) {
    // An empty label falls back to "Other", while a missing label or a missing "enabled" hides the
    // option. A label that an option already has hides it too, since answers are restored by
    // label.
    const std::pair<const char*, QStringList> cases[] = {
        {R"({"enabled": true, "label": ""})", {"A", "Other"}},
        {R"({"enabled": true})", {"A"}},
        {R"({"label": "E"})", {"A"}},
        {R"({"enabled": true, "label": "A"})", {"A"}},
    };
    for (const auto& [other, labels] : cases)
        EXPECT_EQ(SurveyScreen({listJson("q", {"A"}, {{"otherOption", json(other)}})}).labels(), labels) << other;
}

TEST(ListQuestion, WhileEditingOnlyTheOtherRowStaysAndUntickingItEndsTheEditing) {
    const SurveyScreen screen({question({{"listType", "multiple"}})}, {.rebuildsForEditing = true});
    screen.click("A");
    screen.click("E");
    screen.clickInput();
    screen.type("why");
    EXPECT_EQ(screen.lastAnswer(), answer("[0, 3]", R"(["A", "E"])", "why"));
    // A has left the screen but not the answer, which still holds index 0.
    EXPECT_FALSE(screen.has("A"));

    screen.click("E");
    // Unticking E removes the input being typed in, so the editing has to end by itself; otherwise
    // A would stay hidden.
    EXPECT_FALSE(screen.keyboard->isEditingMode.get());
    EXPECT_EQ(screen.checkedLabels(), QStringList{"A"});
}

TEST(ListQuestion, ADropdownIsASingleChoiceAndResendsTheOtherTextThatItShows) {
    // The dropdown display overrules "multiple": the answers below hold a single index, not a
    // list.
    const SurveyScreen screen({question({{"displayType", "dropdown"}, {"listType", "multiple"}})});
    // A second of test time passes after each click, so the menu can open before the option is
    // clicked and close before the answer is checked.
    const auto choose = [&](const char* shown, const char* option) {
        screen.click(shown);
        advanceClock(1s);
        screen.click(option);
        advanceClock(1s);
    };
    choose("Select...", "Cancel");
    EXPECT_TRUE(screen.sent.isEmpty());
    choose("Select...", "E");
    // Unlike the list, the dropdown sends no otherText key until something has been typed.
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")"));
    screen.clickInput();
    screen.type("x");
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")", "x"));

    choose("E", "B");
    EXPECT_EQ(screen.lastAnswer(), answer("1", R"("B")"));
    // Typing "x" had started the editing, and choosing B ends it along with the input.
    EXPECT_FALSE(screen.keyboard->isEditingMode.get());
    choose("B", "E");
    EXPECT_EQ(screen.lastAnswer(), answer("3", R"("E")", "x"));
}

} // namespace
} // namespace kestrelon
