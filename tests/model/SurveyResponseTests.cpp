/*
 * Checks how survey answers are decoded, stored, read back by kind and counted as given or open.
 * One JSON object with an answer of each shape is the valid input for several tests, which load it
 * into a `SurveyResponseStore` or mix bad entries into it. Each test has its own store, so no
 * answers carry over.
 */
#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "model/SurveyResponseStore.h"

namespace kestrelon {
namespace {

using namespace test;

// Each key must equal the `blockId` inside, since the round trip looks up the original by that id.
// The three "string" answers differ only in their `value`: a string is text, an integer is a
// single choice and an array is a multiple choice.
const char* const answers = R"({
    "number": {"type": "number", "blockId": "number", "value": 4, "max": 5},
    "nps": {"type": "nps", "blockId": "nps", "value": 0, "stringResponse": "0", "max": 10},
    "text": {"type": "string", "blockId": "text", "value": "3", "stringResponse": "3"},
    "single": {"type": "string", "blockId": "single", "value": 3, "stringResponse": "Other", "otherText": ""},
    "multi": {"type": "string", "blockId": "multi", "value": [2, 0], "stringResponse": ["C", "A"]}
})";

TEST(SurveyResponse, EachShapeGoesBackUnchangedAndHasItsOwnGetter) {
    const SurveyResponseStore store(decodeSurveyResponses(json(answers).toObject()));
    for (const SurveyResponse& response : store.responses.get())
        EXPECT_EQ(response.encode(), json(answers)[response.blockId()]);

    EXPECT_EQ(store.numberRating("number"), 4);
    // Zero is a real rating and must not be mistaken for a missing one.
    EXPECT_EQ(store.npsRating("nps"), 0);
    EXPECT_EQ(store.textValue("text"), "3");
    EXPECT_EQ(store.singleChoice("single").value().otherText, "");
    EXPECT_EQ(store.multipleChoice("multi").value().value, (QList<qint64>{2, 0}));
    // A getter finds nothing when the answer has another shape, even if the id exists.
    EXPECT_FALSE(store.numberRating("nps") || store.npsRating("number") || store.textValue("single") ||
                 store.singleChoice("text") || store.multipleChoice("single") || store.textValue("missing"));
}

TEST(SurveyResponse, ABadAnswerIsLeftOutAlone) {
    // In turn: no object, a rating without `max`, a list of values with a single text, a list of
    // mixed types, a fraction and an unknown type. Only the keys of the valid answers may be left
    // after decoding.
    const QJsonObject bad = json(R"({
        "a": 5,
        "b": {"type": "nps", "blockId": "b", "value": 9},
        "c": {"type": "string", "blockId": "c", "value": [1], "stringResponse": "A"},
        "d": {"type": "string", "blockId": "d", "value": [1, "2"], "stringResponse": ["A"]},
        "e": {"type": "string", "blockId": "e", "value": 2.5, "stringResponse": "A"},
        "f": {"type": "date", "blockId": "f", "value": 1, "max": 1}
    })")
                                .toObject();
    EXPECT_EQ(decodeSurveyResponses(merged(json(answers).toObject(), bad)).keys(), json(answers).toObject().keys());
    EXPECT_THAT([&] { decoded<SurveyResponse>(bad["e"]); }, testing::ThrowsMessage<DecodingError>(testing::HasSubstr(
                                                                "value: Cannot decode value as Int or String")));
}

TEST(SurveyResponseStore, PublishesEveryAnswerOnceItIsStoredAndClearsItsFlag) {
    SurveyResponseStore store;
    store.highlightedBlockIds.set({"a", "b"});
    QList<std::optional<qint64>> seen;
    // The observer reads the store and not its argument, so it sees 2 only if the answer is stored
    // before it is published. Storing the same answer again has to notify again.
    const auto subscription = store.lastUpdatedResponse.observe([&](const auto&) { seen << store.numberRating("a"); });

    store.setResponse(NumberOrNpsResponse{.blockId = "a", .value = 2});
    store.setResponse(NumberOrNpsResponse{.blockId = "a", .value = 2});

    EXPECT_THAT(seen, testing::ElementsAre(2, 2));
    EXPECT_EQ(store.highlightedBlockIds.get(), QSet<QString>{"b"});
}

// A multiple choice that the user took back to nothing has still been answered.
TEST(SurveyResponseStore, BlankTextIsNoAnswerButAnEmptySelectionIs) {
    SurveyResponseStore store(decodeSurveyResponses(json(answers).toObject()));
    store.setResponse(StringResponse{.blockId = "blank", .value = QString(" \t")});
    store.setResponse(StringResponse{.blockId = "lines", .value = QString("\n")});
    store.setResponse(StringMultiResponse{.blockId = "unticked"});
    // The result keeps the order of the question. Spaces and tabs alone leave "blank" open, but a
    // line break counts as an answer, and so does a rating of 0.
    EXPECT_EQ(store.requiredUnansweredBlockIds({"unticked", "nps", "missing", "lines", "multi", "blank", "single"}),
              (QStringList{"missing", "blank"}));
}

} // namespace
} // namespace kestrelon
