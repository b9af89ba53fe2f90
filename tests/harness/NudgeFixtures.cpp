/*
 * Builds the JSON of nudges and themes out of small parts: content blocks go into steps, and steps
 * into a nudge. Builders that take extra members lay them over their defaults with merged(), so a
 * test names only what it cares about. For content blocks and questions the extras land in "meta";
 * for nudges, steps and form factors they land at the top level.
 */
#include "harness/NudgeFixtures.h"

#include "support/JsonWriter.h"

namespace kestrelon::test {
namespace {

QJsonObject block(const QString& type, const QJsonObject& meta) {
    return {{"type", type}, {"meta", meta}};
}

// The uuid stands beside "meta", not in it, so extra members cannot replace it.
QJsonObject question(const QString& type, const QString& uuid, const QJsonObject& meta) {
    return merged(block(type, meta), {{"uuid", uuid}});
}

} // namespace

// Members of `extra` win. The merge is shallow: an extra "triggerConfig" for a nudge replaces the
// whole default object, not single members of it.
QJsonObject merged(QJsonObject base, const QJsonObject& extra) {
    for (const QString& key : extra.keys())
        base.insert(key, extra[key]);
    return base;
}

QJsonObject nudgeJson(const QList<QJsonObject>& steps, const QJsonObject& extra) {
    QJsonArray numbered;
    // A step whose id is 0 or absent gets its position, counted from 1; another id stays. Ids 0,
    // 7, 0 become 1, 7, 3. Given ids are not compared with the positions, so 2, 0 yields 2 twice,
    // and a test that mixes both has to choose ids that do not meet.
    for (const QJsonObject& step : steps)
        numbered.append(step["id"].toInteger() != 0 ? step : merged(step, {{"id", numbered.size() + 1}}));
    const QJsonValue nudge = parseJson(R"({
        "title": "Welcome", "variantId": 1, "flagKey": "welcome", "variant": "control", "type": "tour",
        "showStepCounter": false, "isDismissible": true, "isSnoozable": false,
        "triggerConfig": {"type": "immediately"},
        "lifecycleConfig": {"stopShowingIfCompleted": true, "stopShowingIfDismissed": true, "cooldownLimits": [],
                            "conditions": []},
        "pageTargeting": {"conditions": [], "configs": []},
        "temporarilyHideTargeting": {"conditions": [], "configs": []}
    })");
    // The extras go on last, so an extra "steps" replaces the numbered steps altogether.
    return merged(merged(nudge.toObject(), {{"steps", numbered}}), extra);
}

// The id 0 asks nudgeJson() for a number. A step used outside a nudge keeps the 0 unless `extra`
// sets an id.
QJsonObject stepJson(const QJsonObject& formFactor, const QList<QJsonObject>& content, const QJsonObject& extra) {
    return merged({{"id", 0}, {"title", "Title"}, {"formFactor", formFactor}, {"content", toJson(content)}}, extra);
}

QJsonObject modalJson(const QJsonObject& extra) {
    return merged({{"type", "modal"}}, extra);
}

QJsonObject popoverJson(const QString& position, const QJsonObject& extra) {
    return merged({{"type", "popover"}, {"position", position}}, extra);
}

// The placement is only a default that `extra` can change; the same goes for "showOn" in
// tooltipJson().
QJsonObject bannerJson(const QString& position, const QJsonObject& extra) {
    return merged({{"type", "banner"}, {"position", position}, {"placement", "overlay"}}, extra);
}

QJsonObject pinJson(const QString& anchor, const QJsonObject& extra) {
    return merged({{"type", "pin"}, {"anchor", anchor}}, extra);
}

QJsonObject tooltipJson(const QString& anchor, const QJsonObject& extra) {
    return merged({{"type", "tooltip"}, {"anchor", anchor}, {"showOn", "click"}}, extra);
}

QJsonObject cardJson(const QString& anchor, const QString& position, const QJsonObject& extra) {
    return merged({{"type", "card"}, {"anchor", anchor}, {"position", position}}, extra);
}

QJsonObject markerJson(const QString& type, const QJsonObject& extra) {
    // The offsets are strings, not numbers. Because the merge is shallow, an extra "positioning"
    // has to bring both the position and the offset if it needs them.
    const QJsonValue positioning = parseJson(R"({"position": "right", "offset": {"x": "0", "y": "0"}})");
    return merged({{"type", type}, {"positioning", positioning}}, extra);
}

QJsonObject markdownJson(const QString& text) {
    return block("markdown", {{"value", text}});
}

QJsonObject imageJson(const QString& src, const QJsonObject& extra) {
    return block("image", merged({{"src", src}}, extra));
}

QJsonObject videoJson(const QString& src) {
    return block("video", {{"src", src}});
}

// An extra "action" replaces the whole action, so it must repeat the type; `actionType` is then
// lost.
QJsonObject buttonJson(const QString& label, const QString& actionType, const QJsonObject& extra) {
    const QJsonObject action{{"type", actionType}};
    return block("button", merged({{"label", label}, {"buttonType", "primary"}, {"action", action}}, extra));
}

QJsonObject shortTextJson(const QString& uuid, const QJsonObject& extra) {
    return question("survey_text_short", uuid, merged({{"prompt", "Your answer"}}, extra));
}

QJsonObject longTextJson(const QString& uuid, const QJsonObject& extra) {
    // The new type replaces the one at the top level. A "type" in `extra` would sit in "meta" and
    // stay untouched.
    return merged(shortTextJson(uuid, extra), {{"type", "survey_text"}});
}

// `type` goes into "meta" and says how the rating looks, while the block's own type is
// "survey_rating" in each case.
QJsonObject ratingJson(const QString& uuid, const QString& type, qint64 options, const QJsonObject& extra) {
    QJsonObject meta{{"type", type}, {"options", options}, {"lowerLabel", ""}, {"upperLabel", ""}};
    // There are five emojis whatever `options` says. A test with another number can pass its own
    // "emojis" in `extra`, which is merged afterwards.
    if (type == "emojis")
        meta["emojis"] = QJsonArray{"😡", "🙁", "😐", "🙂", "😍"};
    return question("survey_rating", uuid, merged(meta, extra));
}

QJsonObject listJson(const QString& uuid, const QStringList& options, const QJsonObject& extra) {
    const QJsonObject meta{{"options", toJson(options)}, {"listType", "single"}, {"displayType", "list"}};
    return question("survey_list", uuid, merged(meta, extra));
}

// Given as the extra of a question builder, this lands in the question's "meta". To combine it
// with other extras, use merged().
QJsonObject requiredJson(const QString& message) {
    return {{"validation", QJsonObject{{"required", QJsonObject{{"value", true}, {"message", message}}}}}};
}

QJsonObject themeJson(const QString& mode, const QJsonObject& extraVariables) {
    // The active background takes its colour from --base-accent through var(), so it follows when
    // a test overrides the accent. A mode other than "darkMode" gets the dark text colour.
    const QJsonObject variables{
        {"--base-accent", "#7856FF"},
        {"--content-primary", mode == "darkMode" ? "#FFFFFF" : "#373530"},
        {"--form-control-active-background", "rgb(from var(--base-accent) r g b / .1)"},
        {"--layout-shadow", "0 1px 3px"},
    };
    const QJsonObject definition{{"varDefaults", merged(variables, extraVariables)}};
    // The mode is used twice, as the chosen mode and as the key of the only definition, so the
    // theme defines nothing for the other mode.
    return {{"mode", mode}, {"theme", QJsonObject{{mode, definition}}}};
}

} // namespace kestrelon::test
