/*
 * Checks what a decoded step and its parts work out from their data: leading text, validation
 * messages, button roles, identities, numbers held in strings and pointers. Most input is built as
 * JSON by the fixtures and decoded first, so defaults set during decoding are part of what is
 * tested. The validation test also needs a `SurveyResponseStore`, because the message depends on
 * the answers given so far.
 */
#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "model/NudgeStep.h"
#include "model/SurveyResponseStore.h"
#include "support/ShownText.h"

namespace kestrelon {
namespace {

using namespace test;

NudgeStep stepOf(const QList<QJsonObject>& content) {
    return decoded<NudgeStep>(stepJson(modalJson(), content));
}

TEST(NudgeStep, StartsWithMarkdownLooksPastButtonsBlankTextAndOptionallyMedia) {
    // The button and the blank text are passed over in both calls. The image is passed over only
    // when the argument is true; otherwise it comes before "Hi" and the answer is false. A survey
    // question ends the search even with true.
    const NudgeStep step = stepOf({buttonJson("OK"), markdownJson(" \n"), imageJson("a.png"), markdownJson("Hi")});
    EXPECT_TRUE(step.hasMedia());
    EXPECT_TRUE(step.startsWithMarkdown(true));
    EXPECT_FALSE(step.startsWithMarkdown(false));
    EXPECT_FALSE(stepOf({shortTextJson("a"), markdownJson("Hi")}).startsWithMarkdown(true));
    EXPECT_FALSE(stepOf({}).startsWithMarkdown(true));
}

TEST(NudgeStep, TheValidationMessageIsThatOfTheFirstUnansweredQuestion) {
    // `optional` has a message but is not required, and `silent` is required but has no message.
    const auto optional = json(R"({"validation": {"required": {"value": false, "message": "Optional"}}})").toObject();
    const auto silent = json(R"({"validation": {"required": {"value": true}}})").toObject();
    const NudgeStep step = stepOf({shortTextJson("a", optional), shortTextJson("b", requiredJson("B")),
                                   listJson("c", {"x"}, requiredJson("C")), ratingJson("d", "nps", 10, silent)});
    EXPECT_EQ(step.requiredSurveyBlockIds(), (QStringList{"b", "c", "d"}));

    SurveyResponseStore store;
    // The order matters, because each round stores an answer that the next one builds on. Once "b"
    // and "c" are answered, "d" is the first open question, and as it has no message the text of
    // "a" is expected. With "d" answered too, nothing required is open and the text is "B" again.
    const std::pair<const char*, const char*> messageBeforeAnswering[] = {
        {"B", "b"}, {"C", "c"}, {"Optional", "d"}, {"B", "a"}};
    for (const auto& [message, blockId] : messageBeforeAnswering) {
        EXPECT_EQ(step.validationMessage(store), message);
        store.setResponse(StringResponse{.blockId = blockId, .value = 0});
    }
}

// The record goes back to the engine as it came: only views cut what they lay out.
TEST(NudgeStep, HugeTitlesTextsAndLabelsAreKeptWhole) {
    // The flag takes four UTF-16 units and starts one unit before the limit, so a cut at
    // `maxShownTextLength` would split its first surrogate pair.
    const QString huge = QString(maxShownTextLength - 1, u'w') + "🇸🇪" + QString(maxShownTextLength, u'x');
    const QJsonObject json = stepJson(modalJson(), {markdownJson(huge), buttonJson(huge)}, {{"title", huge}});
    const NudgeStep step = decoded<NudgeStep>(json);
    EXPECT_EQ(step.title, huge);
    EXPECT_EQ(step.content[0].get<MarkdownBlock>()->meta.value, huge);
    EXPECT_EQ(step.content[1].get<ButtonBlock>()->meta.label, huge);
    EXPECT_EQ(step.encode(), decoded<NudgeStep>(json).encode());
    EXPECT_EQ(step.encode()["title"], huge);
}

TEST(ContentBlock, AButtonsRoleFollowsItsNavigation) {
    // `actions` wins over `action`: a snooze in `action` does not count once `actions` says
    // dismiss. In a sequence only the navigation decides, so the snooze among the effects is
    // ignored.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"{}", false, false},
        {R"({"buttonType": "snooze"})", true, false},
        {R"({"buttonType": "secondary", "action": {"type": "snooze"}})", true, false},
        {R"({"action": {"type": "snooze"}, "actions": {"type": "dismiss"}})", false, false},
        {R"({"actions": {"type": "action_sequence", "navigation": {"type": "step_back"}, "effects": [{"type": "snooze"}]}})",
         false, true},
    };
    for (const auto& [meta, isSnooze, isStepBack] : cases) {
        const ButtonBlock button{.meta = decodeJson<ButtonMeta>(meta)};
        EXPECT_EQ(button.isSnooze(), isSnooze) << meta;
        EXPECT_EQ(button.isStepBack(), isStepBack) << meta;
    }
}

TEST(ContentBlock, StableIdIsTheTypeAndTheContent) {
    // The parts are joined without a separator, as "button" + "primary" + "OK". An image uses its
    // filename if it has one and its source otherwise. The block id "a" is not part of the result.
    const std::pair<QJsonObject, const char*> cases[] = {
        {buttonJson("OK"), "buttonprimaryOK"},
        {imageJson("a.png"), "imagea.png"},
        {imageJson("a.png", {{"filename", "logo"}}), "imagelogo"},
        {shortTextJson("a"), "survey_text_shortYour answer"},
        {ratingJson("a", "nps", 10), "survey_ratingnps"},
        {listJson("a", {}), "survey_listlist"},
    };
    for (const auto& [block, stableId] : cases) {
        EXPECT_EQ(decoded<ContentBlock>(block).stableId(), stableId);
        EXPECT_EQ(decoded<ContentBlockMeta>(block), decoded<ContentBlock>(block).metaValue());
    }
}

TEST(ContentBlock, EqualBlocksHashAlikeButKeepTheirOwnIdentity) {
    // `operand` is raw JSON, so the number 1 and the string "1" are different input. They are
    // expected to compare equal, and equal blocks must share a hash to work as keys in hashed
    // containers.
    const auto button = [](const QString& operand) {
        const QString rules = R"([{"operator": "eq", "operand": )" + operand + R"(, "action": {"type": "dismiss"}}])";
        return decoded<ContentBlock>(buttonJson("OK", "dismiss", {{"conditionalActions", json(rules)}}));
    };
    const ContentBlock a = button("1");
    const ContentBlock b = button(R"("1")");
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a, button("2"));
}

TEST(ContentBlock, NumbersInTextsFallBackUnlessTheyAreFinite) {
    // Space around a scale is ignored, but "50 %" with a space inside falls back to 1. Offsets are
    // stricter, as " 1" gives 0. Each coordinate falls back alone: "8px" becomes 0 while -4.5 is
    // kept.
    const std::pair<QString, double> scales[] = {{" 50%\n", 0.5}, {"2", 2},    {"-20%", -0.2}, {"", 1},
                                                 {"%", 1},        {"50 %", 1}, {"nan", 1},     {"inf%", 1}};
    for (const auto& [scale, factor] : scales)
        EXPECT_EQ(ImageMeta{.style = ImageMeta::ImageStyle{scale}}.scaleFactor(), factor) << qPrintable(scale);
    EXPECT_EQ((OffsetValue{"8px", "-4.5"}.numericValues()), QPointF(0, -4.5));
    EXPECT_EQ((OffsetValue{"inf", " 1"}.numericValues()), QPointF(0, 0));
}

TEST(FormFactor, OnlyPinsAndTooltipsHaveAPointer) {
    const auto pointing = [](const char* type) { return QJsonObject{{"pointer", QJsonObject{{"type", type}}}}; };
    // Without a `pointer` key a pin gets an arrow and a tooltip gets nothing. A modal has none
    // even if the key is sent.
    EXPECT_EQ(decoded<FormFactor>(pinJson("a")).pointer(), Pointer::arrow);
    EXPECT_EQ(decoded<FormFactor>(pinJson("a", pointing("beacon"))).pointer(), Pointer::beacon);
    EXPECT_EQ(decoded<FormFactor>(tooltipJson("a", pointing("none"))).pointer(), Pointer::none);
    EXPECT_FALSE(decoded<FormFactor>(tooltipJson("a")).pointer());
    EXPECT_FALSE(decoded<FormFactor>(modalJson(pointing("arrow"))).pointer());
    EXPECT_TRUE(decoded<PinFormFactor>(pinJson("a")).canClickOutsideToClose);
}

} // namespace
} // namespace kestrelon
