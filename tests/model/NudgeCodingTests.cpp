/*
 * Checks how nudges are read from JSON and written back, and what the decoder repairs, drops or
 * refuses on the way. One table of JSON pieces feeds two tests: `assemble` joins the pieces into a
 * whole nudge for the round trip, and the mutation test swaps single values in the same nudges.
 * Malformed input goes through `errorOf`, which turns the outcome into text so that it can be
 * compared with a string. The remaining tests cover nesting depth, the simulation context and the
 * preview nudge.
 */
#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "model/PreviewNudge.h"
#include "model/SimulationContext.h"

namespace kestrelon {
namespace {

using namespace test;

// A piece of a nudge as it arrives, and as it goes back if that differs.
struct Piece {
    const char* sent;
    // Defaults to `sent`, so a piece with a single string claims to come back unchanged. The
    // default reads `sent`, which therefore has to be declared first.
    const char* returned = sent;
};

// The parts that vary. `assemble` puts the form factor, goal and content into one step and the
// trigger on the nudge itself.
struct Sample {
    Piece formFactor;
    Piece trigger;
    // A goal that is not understood is no error: the type "world_peace" and the bare string "a
    // text" are both expected back as null.
    Piece goal;
    Piece content;
};

// Where a piece has two strings, their difference is the rule under test. An optional value that
// cannot be read is dropped or gets its default, as `"sticky": null` returns as false. A card
// margin of -4 becomes 0, and so do the sides that were not sent. One bad entry costs the whole
// list: the operator "gte" removes both conditional actions of its button. The nudge number
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only as an integer.
const Sample samples[] = {
    {
        {R"({"type": "modal", "layout": "showcase", "textAnimation": "typewriter", "titleAlignment": "center",
             "isShowingMask": true})",
         R"({"type": "modal", "layout": "showcase", "textAnimation": "typewriter", "canClickOutsideToClose": false})"},
        {R"({"type": "none"})", R"({"type": "none", "conditions": []})"},
        {R"({"type": "page_visited", "value": "/home"})"},
        {R"([{"type": "markdown", "meta": {"value": "**Hi**"}},
             {"type": "video", "meta": {"src": "https://example.com/a.mp4"}},
             {"type": "image", "meta": {"src": "a.png", "filename": "a", "size": "2 kB", "style": {"scale": "50%"},
              "action": {"type": "link", "value": "Home", "operation": "router", "meta": {"command": "go"}}}}])"},
    },
    {
        {R"({"type": "popover", "position": "left-center", "mediaPosition": "left"})"},
        {R"({"type": "smart_delay", "conditions": [[]], "data": {"any": [1, null]}})"},
        {R"({"type": "element_clicked", "value": "save"})"},
        {R"([{"type": "button", "meta": {"label": "All", "buttonType": "tertiary", "action": {"type": "no_action"},
              "defaultAction": {"type": "stay_on_step"}, "defaultActions": {"type": "use_conditional_logic"},
              "actions": {"type": "action_sequence", "navigation": {"type": "go_to_step", "value": 2}, "effects": [
                {"type": "click", "value": "save"}, {"type": "callback", "value": "done"}, {"type": "dismiss"},
                {"type": "open_chat", "meta": {"type": "talkdesk_v2"}}, {"type": "complete"}, {"type": "step_back"},
                {"type": "snooze", "interval": "week", "value": 2}, {"type": "nudge", "value": 9007199254740993},
                {"type": "app_review", "appStoreId": "42"}, {"type": "link", "value": "x", "meta": {}},
                {"type": "action_sequence", "navigation": {"type": "step_forward"}, "effects": []}]}}}])"},
    },
    {
        {R"({"type": "banner", "position": "bottom", "placement": "default", "sticky": null, "contentAlignment": "end"})",
         R"({"type": "banner", "position": "bottom", "placement": "default", "sticky": false})"},
        {R"({"type": "element_appeared", "data": {"selector": "cart"},
             "conditions": [[{"selector": ["user", "plan"], "op": "is", "values": ["pro"]}]]})"},
        {R"({"type": "cta_clicked", "value": 3})", R"({"type": "cta_clicked"})"},
        {R"([{"type": "markdown", "uuid": "ignored", "meta": {"value": ""}},
             {"type": "button", "meta": {"action": {"type": "open_chat", "meta": {"type": "pigeon"}},
              "actions": {"type": "teleport"}, "defaultAction": {"type": "snooze", "interval": null, "meta": 1},
              "conditionalActions": [{"operator": "eq", "operand": 1, "action": {"type": "dismiss"}},
                                     {"operator": "gte", "operand": 1, "action": {"type": "dismiss"}}]}}])",
         R"([{"type": "markdown", "meta": {"value": ""}},
             {"type": "button", "meta": {"action": {"type": "open_chat", "meta": {"type": "unknown"}},
              "defaultAction": {"type": "snooze"}}}])"},
    },
    {
        {R"({"type": "pin", "anchor": "save", "anchorSelector": {"tag": "button", "attributes": {"id": "save"}},
             "advanceTrigger": "click", "offset": {"x": "8", "y": ""}, "pointer": {"type": "beacon"},
             "canClickOutsideToClose": false})",
         R"({"type": "pin", "anchor": "save", "anchorSelector": {"tag": "button", "attributes": {"id": "save"}},
             "advanceTrigger": "click", "offset": {"x": "8", "y": ""}, "isOpenByDefault": false,
             "isShowingMask": false, "position": "auto", "alignment": "center"})"},
        {R"({"type": "element_clicked", "data": {"selector": "save"}})"},
        {R"({"type": "event_tracked", "event": "Saved"})"},
        {R"([{"type": "survey_text", "uuid": "a", "meta": {"prompt": "Why?", "label": 5, "validation": {}}},
             {"type": "survey_text_short", "uuid": "b", "meta": {"prompt": "", "label": "Name",
              "validation": {"required": {"value": true, "message": "Needed"}}}}])",
         R"([{"type": "survey_text", "uuid": "a", "meta": {"prompt": "Why?", "label": ""}},
             {"type": "survey_text_short", "uuid": "b", "meta": {"prompt": "", "label": "Name",
              "validation": {"required": {"value": true, "message": "Needed"}}}}])"},
    },
    {
        {R"({"type": "tooltip", "anchor": "help", "showOn": "hover", "pointer": {"type": "arrow"}, "marker": {
             "type": "icon", "icon": "lightBulb", "width": 18,
             "positioning": {"position": "left", "offset": {"x": "4", "y": "0"}}}})",
         R"({"type": "tooltip", "anchor": "help", "showOn": "hover", "marker": {
             "type": "icon", "icon": "lightBulb", "width": 18, "elementIsMarker": false,
             "positioning": {"position": "left", "offset": {"x": "4", "y": "0"}}}})"},
        {R"({"type": "analytics_event", "data": {"event": "Opened"}, "conditions": []})"},
        {R"({"type": "world_peace"})", "null"},
        {R"([{"type": "survey_rating", "uuid": "r", "meta": {"type": "emojis", "lowerLabel": "Bad", "upperLabel": "Good",
              "options": 2.0, "emojis": ["🙁", "🙂"], "conditionalActions": [
                {"operator": "lt", "operand": null, "action": {"type": "dismiss"}, "v2": {
                 "conditions": [{"field": "r", "operator": "does_not_contain", "operand": [1.5], "type": "user_property"}],
                 "action": {"type": "complete"}, "actions": {"navigation": {"type": "step_forward"}, "effects": []},
                 "evaluationConditions": [[]]}}]}}])",
         R"([{"type": "survey_rating", "uuid": "r", "meta": {"type": "emojis", "lowerLabel": "Bad", "upperLabel": "Good",
              "options": 2, "label": "", "emojis": ["🙁", "🙂"], "conditionalActions": [
                {"operator": "lt", "operand": null, "action": {"type": "dismiss"}, "v2": {
                 "conditions": [{"field": "r", "operator": "does_not_contain", "operand": [1.5], "type": "user_property"}],
                 "action": {"type": "complete"}, "logic": "and", "evaluationConditions": [[]],
                 "actions": {"type": "action_sequence", "navigation": {"type": "step_forward"}, "effects": []}}}]}}])"},
    },
    {
        {R"({"type": "card", "anchor": "feed", "position": "prepend", "alignment": "right", "titleAlignment": "end",
             "cardWidth": {"type": "fixed", "value": 240}, "cardHeight": {"type": "auto"},
             "cardMargin": {"top": -4, "left": 6.5}})",
         R"({"type": "card", "anchor": "feed", "position": "before", "alignment": "end", "titleAlignment": "end",
             "cardWidth": {"type": "fixed", "value": 240}, "cardHeight": {"type": "auto"},
             "cardMargin": {"top": 0, "right": 0, "bottom": 0, "left": 6.5}})"},
        {R"({"type": "after_time", "data": {"unit": "second", "value": 5}, "conditions": []})"},
        {R"("a text")", "null"},
        {R"([{"type": "survey_list", "uuid": "l", "meta": {"options": ["A"], "listType": "multi", "displayType": "list",
              "isOrderRandom": "yes", "otherOption": {"enabled": true, "label": "", "placeholderLabel": "Tell us"}}}])",
         R"([{"type": "survey_list", "uuid": "l", "meta": {"options": ["A"], "listType": "multi", "displayType": "list",
              "label": "", "isOrderRandom": false,
              "otherOption": {"enabled": true, "label": "", "placeholderLabel": "Tell us"}}}])"},
    },
};

// `side` is a pointer to member, so the same code builds the input from `&Piece::sent` and the
// expectation from `&Piece::returned`. The two then differ only in the pieces and in `extra`.
QJsonObject assemble(const Sample& sample, const char* Piece::*side, const QJsonObject& extra) {
    const QJsonObject step{{"id", 7},
                           {"title", "Step"},
                           {"formFactor", json(sample.formFactor.*side)},
                           {"goal", json(sample.goal.*side)},
                           {"content", json(sample.content.*side)}};
    return nudgeJson({step}, merged(extra, {{"triggerConfig", json(sample.trigger.*side)}}));
}

QJsonObject object(const char* text) {
    return json(text).toObject();
}

// Gives the description of the failure, or the word "decoded" on success. Only `DecodingError` is
// caught; another exception leaves the function and fails the test.
QString errorOf(const QJsonObject& nudge) {
    try {
        decoded<Nudge>(nudge);
        return "decoded";
    } catch (const DecodingError& error) {
        return error.description();
    }
}

TEST(NudgeCoding, EveryKindOfNudgeGoesBackAsTheEngineExpects) {
    // Top-level values that decoding has to put right: "web" comes back as "ios", "Tour" as
    // "custom" and the number 5 as an empty label. The null position and the unknown key `x` are
    // expected to vanish.
    const QJsonObject sent =
        object(R"({"platform": "web", "type": "Tour", "snoozeLabel": 5, "position": null, "x": 1})");
    // Also lists the defaults of keys that were not sent, such as "numeric" and "Done". When the
    // encoder writes a new key or a default changes, this object must follow, or every sample
    // fails.
    const QJsonObject returned = object(R"({"platform": "ios", "type": "custom", "snoozeLabel": "", "archived": false,
        "stepCounterFormat": "numeric", "isCarousel": false, "isSnoozableOnAllSteps": false, "doneLabel": "Done",
        "hideIfPageTargetingNotMet": false})");
    for (const Sample& sample : samples) {
        const auto nudge = decoded<Nudge>(assemble(sample, &Piece::sent, sent));
        // The expected side is raw JSON that was never decoded, so a mistake shared by decoding
        // and encoding cannot cancel itself out.
        EXPECT_EQ(nudge.encode(), assemble(sample, &Piece::returned, returned));
    }
}

TEST(NudgeCoding, ANudgeWithEveryKeyGoesBackUnchanged) {
    // Values such as `archived` and `isCarousel` differ from the defaults in the test above, so a
    // key that is lost and then filled in again is noticed. The empty `doneLabel` has to stay
    // empty and not turn into "Done".
    const QJsonObject full = nudgeJson({}, object(R"({"platform": "ios", "archived": true, "position": "bottomLeft",
        "priority": 2, "subPriority": -1, "stepCounterFormat": "dots", "isCarousel": true, "snoozeLabel": "Later",
        "customThemeId": 5, "isSnoozableOnAllSteps": true, "doneLabel": "", "hideIfPageTargetingNotMet": true,
        "snoozeDuration": {"interval": "hour", "value": 3}, "triggerConfig": {"type": "rage_click", "conditions": []},
        "pageTargeting": {"conditions": [[]], "configs": [{"isExclude": true, "matchType": "endsWith", "url": "/a"}]},
        "lifecycleConfig": {"stopShowingIfCompleted": false, "stopShowingIfDismissed": true, "conditions": [],
                            "cooldownLimits": [{"period": "day"}, {"period": "session", "max": 2}]}})"));
    EXPECT_EQ(decoded<Nudge>(full).encode(), full);
}

TEST(NudgeCoding, AMalformedNudgeFailsWithTheKeyThatIsWrong) {
    // Both helpers make a nudge with a single step, and `withBlock` gives it a single block, so
    // the paths in the messages have the index 0.
    const auto withForm = [](const QJsonObject& formFactor) { return nudgeJson({stepJson(formFactor)}); };
    const auto withBlock = [](const QJsonObject& block) { return nudgeJson({stepJson(modalJson(), {block})}); };
    // A fragment is only part of the message and may pin the path, the reason or both. A null
    // `flagKey` is a value not found, while a goal without `event` is a key not found. Some cases
    // lie close to input that the samples show as accepted: 4.5 options fail where 2.0 pass, and
    // an unknown trigger type fails where an unknown goal type becomes null.
    const std::pair<QJsonObject, const char*> cases[] = {
        {nudgeJson({}, {{"variantId", "1"}}), "Type mismatch at variantId"},
        {nudgeJson({}, {{"isCarousel", 1}}), "Type mismatch at isCarousel"},
        {nudgeJson({}, {{"flagKey", QJsonValue()}}), "Value not found at flagKey"},
        {nudgeJson({}, {{"stepCounterFormat", "Dots"}}), "Data corrupted at stepCounterFormat"},
        {nudgeJson({}, object(R"({"triggerConfig": {"type": "exit_intent"}})")),
         "triggerConfig.type: Unknown trigger type"},
        {nudgeJson({stepJson(modalJson(), {}, object(R"({"goal": {"type": "event_tracked", "value": "x"}})"))}),
         "Key not found at steps[0].goal.event"},
        {withForm(bannerJson("top", {{"titleAlignment", "left"}})), "steps[0].formFactor.titleAlignment"},
        {withForm(cardJson("a", "top")), "position: Unknown card embed position: top"},
        {withForm(cardJson("a", "after", {{"alignment", "up"}})), "alignment: Unknown card alignment: up"},
        {withForm(pinJson("a", object(R"({"offset": {"x": 3, "y": "0"}})"))), "formFactor.offset.x"},
        {withForm(tooltipJson("a", {{"marker", markerJson("image")}})), "formFactor.marker.source"},
        {withForm(tooltipJson("a", {{"marker", markerJson("beacon", {{"width", "9"}})}})), "formFactor.marker.width"},
        {withBlock({{"type", "carousel"}}), "content[0].type: Unknown content block type"},
        {withBlock({{"type", "survey_list"}}), "Key not found at steps[0].content[0].uuid"},
        {withBlock(ratingJson("r", "stars", 5, {{"options", 4.5}})), "content[0].meta.options"},
        {withBlock(buttonJson("OK", "dismiss", {{"buttonType", "huge"}})), "content[0].meta.buttonType"},
    };
    for (const auto& [nudge, fragment] : cases)
        EXPECT_THAT(errorOf(nudge).toStdString(), testing::HasSubstr(fragment));
}

// Calls `use` with every copy of `value` in which one nested value is replaced by `replacement`.
void forEachMutation(const QJsonValue& value, const QJsonValue& replacement,
                     const std::function<void(QJsonValue)>& use) {
    // The value as a whole is replaced first. For {"a": [1]} the calls receive the replacement
    // itself, then {"a": replacement}, then {"a": [replacement]}.
    use(replacement);
    // `toObject` and `toArray` give an empty result for a value of another kind, so a scalar ends
    // the recursion and at most one of the two loops runs.
    const QJsonObject members = value.toObject();
    for (const QString& key : members.keys())
        forEachMutation(members[key], replacement, [&](const QJsonValue& changed) {
            // Each level puts the changed child into a copy of its parent and passes that
            // outwards, so the outermost `use` gets a whole document.
            use(merged(members, {{key, changed}}));
        });
    const QJsonArray elements = value.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        forEachMutation(elements[i], replacement, [&](const QJsonValue& changed) {
            QJsonArray copy = elements;
            copy[i] = changed;
            use(copy);
        });
    }
}

TEST(NudgeCoding, AnyWrongValueEitherFailsCleanlyOrGivesANudgeThatTheDecoderTakesBack) {
    for (const Sample& sample : samples) {
        // Null, a number far outside the range of integers, a string, a nested array and an empty
        // object. Some of them are valid in places, as null is for `sticky`, so a mutant may well
        // decode.
        for (const QJsonValue& replacement : json(R"([null, -1e300, "unknown", [[]], {}])").toArray()) {
            forEachMutation(assemble(sample, &Piece::sent, {}), replacement, [](const QJsonValue& mutant) {
                // A refused mutant needs no further check. One that decodes may have had values
                // dropped or replaced, so its encoding is not compared with the input and only has
                // to decode again.
                if (const auto nudge = JsonReader(mutant).attempt<Nudge>()) {
                    EXPECT_EQ(errorOf(nudge->encode()), "decoded");
                }
            });
        }
    }
}

TEST(NudgeCoding, ActionSequencesNestOnlySoDeep) {
    // Nests `depth` sequences through `navigation`. A depth of 2 gives two openings, the dismiss
    // action and then "}}" to close both.
    const auto nested = [](int depth) {
        const QString opening = R"({"type": "action_sequence", "effects": [], "navigation": )";
        return QString(opening.repeated(depth) + R"({"type": "dismiss"})" + QString(depth, '}'));
    };
    // The exact limit is left open: the deepest nesting allowed may lie anywhere from 20 to 999.
    EXPECT_TRUE(decodeJson<Action>(nested(20)).is<ActionSequence>());
    EXPECT_THROW(decodeJson<Action>(nested(1000)), DecodingError);
}

TEST(NudgeCoding, ASimulationContextNeedsEveryVerdict) {
    const QJsonObject nudge = Nudge::makePreview("Sample", 3, {}, {}).encode();
    // The session id 1700000000000 does not fit into 32 bits and must still come back exactly. The
    // last trigger has the type "exit_intent", which the `triggerConfig` of a nudge refuses.
    QJsonObject context = merged({{"simulatedNudge", nudge}}, object(R"({"currentStepIndex": 1, "screen": "Home",
        "passesCooldown": true, "passesSnoozedConditions": false, "passesPageTargeting": true,
        "passesPinnedElement": false, "shouldTemporarilyHide": true, "passesTriggerMatch": false,
        "passesClickedElement": true, "isAnchorableStep": false, "passesCustomThrottles": true,
        "bypassCustomThrottles": false, "surveyThrottleLimit": {"max": 3}, "lastEvent": {"type": "click"},
        "endUser": {"user_id": "u", "device_model": "m", "session_id": 1700000000000, "user_properties": {"a": null}},
        "lastTriggerEvent": {"type": "t", "nudgeId": 1, "overrides": {"triggerFilters": true},
            "trigger": {"type": "exit_intent", "data": {"event": "e", "properties": {}}},
            "source": {"type": "debug", "properties": {"triggerType": "direct"}}}})"));
    EXPECT_EQ(decoded<SimulationContext>(context).encode(), context);

    // Leaving out this one key is an error, so a missing verdict is not taken for false.
    context.remove("passesCustomThrottles");
    EXPECT_THROW(decoded<SimulationContext>(context), DecodingError);
    // Decoded on its own, a trigger of a new kind becomes `unknown`, whereas an unknown type
    // inside a nudge makes the nudge fail.
    EXPECT_EQ(decodeJson<Trigger>(R"({"type": "new_kind"})").type, TriggerType::unknown);
    EXPECT_EQ(TriggerEventPayload{.source = {TriggerSourceType::debug}}.encode(),
              json(R"({"source": {"type": "debug"}})"));
}

TEST(PreviewNudge, CyclesThroughTheMarkers) {
    const Nudge nudge =
        Nudge::makePreview("Sample", 5, {}, PageTargetingConfig::preview({"/a"}, MatchType::exact, true));
    // Index 4 is the fifth step; its title and anchor count from 1.
    const NudgeStep& last = nudge.steps.at(4);
    EXPECT_EQ(last.title, "Help Tip 5");
    EXPECT_EQ(last.formFactor.anchor(), "element-5");
    EXPECT_TRUE(last.formFactor.get<TooltipFormFactor>()->marker->is<IconMarker>());
    EXPECT_EQ(nudge.pageTargeting.configs.at(0).id(), "/a-exact");
    EXPECT_EQ(nudge.lifecycleConfig.encode()["conditions"], json("[[]]"));
}

} // namespace
} // namespace kestrelon
