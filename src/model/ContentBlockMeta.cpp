/*
 * Converts the settings of each kind of block and derives a few values from them. The choice of
 * reader sets how strict a field is: a `required` one must be there, an `optional` one may be
 * absent, and a `lenient` one is also dropped when it does not decode. Some lenient fields fall
 * back to a plain value at once, so their records hold no optional for them. `encode` writes the
 * record as it stands, including such fallbacks.
 */
#include "model/ContentBlockMeta.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"
#include "support/NumberParsing.h"
#include "support/ShownText.h"

namespace kestrelon {

using SurveyValidation::RequiredConfig;
using SurveyValidation::ValidationConfig;

RequiredConfig RequiredConfig::decode(const JsonReader& in) {
    return {.value = in.required<bool>("value"), .message = in.optional<QString>("message")};
}

QJsonObject RequiredConfig::encode() const {
    return jsonObject({{"value", value}, {"message", message}});
}

ValidationConfig ValidationConfig::decode(const JsonReader& in) {
    // A bad part empties the whole: if "value" is missing inside "required", this decode fails,
    // and the metas that read "validation" leniently end up with no validation at all.
    return {.required = in.required<RequiredConfig>("required")};
}

QJsonObject ValidationConfig::encode() const {
    return jsonObject({{"required", required}});
}

SurveyListOther SurveyListOther::decode(const JsonReader& in) {
    // Nothing is required, so an empty object decodes to three unset fields.
    return {
        .enabled = in.optional<bool>("enabled"),
        .label = in.optional<QString>("label"),
        .placeholderLabel = in.optional<QString>("placeholderLabel"),
    };
}

QJsonObject SurveyListOther::encode() const {
    return jsonObject({{"enabled", enabled}, {"label", label}, {"placeholderLabel", placeholderLabel}});
}

MarkdownMeta MarkdownMeta::decode(const JsonReader& in) {
    return {.value = in.required<QString>("value")};
}

// What is shown of it tells blocks apart well enough, and keeps the key short.
QString MarkdownMeta::contentKey() const {
    return shownText(value);
}

QJsonObject MarkdownMeta::encode() const {
    return jsonObject({{"value", value}});
}

ImageMeta::ImageStyle ImageMeta::ImageStyle::decode(const JsonReader& in) {
    // Kept as text and parsed only in `scaleFactor`, so an odd scale does not stop the image from
    // decoding.
    return {.scale = in.optional<QString>("scale")};
}

QJsonObject ImageMeta::ImageStyle::encode() const {
    return jsonObject({{"scale", scale}});
}

double ImageMeta::scaleFactor() const {
    // A missing style and a style without a scale both become an empty text, which leads to the
    // factor 1 below.
    const QString scale = style ? style->scale.value_or(QString()).trimmed() : QString();
    // "50%" loses its sign and gives 50 / 100 = 0.5. The fallback is 100 because it is divided
    // too, so an unreadable percentage ends at 1.
    if (scale.endsWith('%'))
        return parseDouble(scale.chopped(1)).value_or(100) / 100;
    // Without the sign the number is the factor itself: "0.5" halves the image, and "150" means
    // 150 times, not 1.5.
    return parseDouble(scale).value_or(1);
}

ImageMeta ImageMeta::decode(const JsonReader& in) {
    // An action that cannot be decoded costs the image its action but not its place in the step.
    // The other fields are not lenient.
    return {
        .src = in.required<QString>("src"),
        .filename = in.optional<QString>("filename"),
        .size = in.optional<QString>("size"),
        .style = in.optional<ImageStyle>("style"),
        .action = in.lenient<Action>("action"),
    };
}

QJsonObject ImageMeta::encode() const {
    return jsonObject({{"src", src}, {"filename", filename}, {"size", size}, {"style", style}, {"action", action}});
}

VideoMeta VideoMeta::decode(const JsonReader& in) {
    return {.src = in.required<QString>("src")};
}

QJsonObject VideoMeta::encode() const {
    return jsonObject({{"src", src}});
}

QString ButtonMeta::debugDescription() const {
    // The three texts go into one `arg` call, which replaces all markers in a single pass. With
    // chained calls, a label that contains "%2" would itself be filled in.
    return QString("ButtonMeta(label: %1, action: %2, buttonType: %3)")
        .arg(label.value_or("nil"), action ? rawValue(action->type()) : "nil",
             buttonType ? rawValue(*buttonType) : "nil");
}

QString ButtonMeta::contentKey() const {
    // A `primary` button shown as "Next" gets the key "primaryNext". The type keeps buttons with
    // the same label but different types apart.
    return (buttonType ? rawValue(*buttonType) : QString()) + shownText(label.value_or(QString()));
}

ButtonMeta ButtonMeta::decode(const JsonReader& in) {
    // "actions" is read as a single `Action`, so several actions have to arrive as one sequence.
    // "label" and "buttonType" are not lenient, unlike the action fields and the rules.
    return {
        .label = in.optional<QString>("label"),
        .action = in.lenient<Action>("action"),
        .actions = in.lenient<Action>("actions"),
        .buttonType = in.optional<ButtonType>("buttonType"),
        .conditionalActions = in.lenient<ConditionalActions>("conditionalActions"),
        .defaultAction = in.lenient<Action>("defaultAction"),
        .defaultActions = in.lenient<Action>("defaultActions"),
    };
}

QJsonObject ButtonMeta::encode() const {
    return jsonObject({
        {"label", label},
        {"action", action},
        {"actions", actions},
        {"buttonType", buttonType},
        {"conditionalActions", conditionalActions},
        {"defaultAction", defaultAction},
        {"defaultActions", defaultActions},
    });
}

SurveyTextMeta SurveyTextMeta::decode(const JsonReader& in) {
    // Only the prompt is essential. A missing label and an empty one cannot be told apart
    // afterwards, and `encode` writes the label in both cases.
    return {
        .prompt = in.required<QString>("prompt"),
        .label = in.lenient<QString>("label").value_or(QString()),
        .validation = in.lenient<ValidationConfig>("validation"),
    };
}

QJsonObject SurveyTextMeta::encode() const {
    return jsonObject({{"prompt", prompt}, {"label", label}, {"validation", validation}});
}

SurveyListMeta SurveyListMeta::decode(const JsonReader& in) {
    // "listType" and "displayType" stay plain text instead of enums, so a word that the program
    // does not know still decodes and is written back unchanged. A missing or malformed
    // "isOrderRandom" means that the given order is kept.
    return {
        .options = in.required<QStringList>("options"),
        .listType = in.required<QString>("listType"),
        .displayType = in.required<QString>("displayType"),
        .label = in.lenient<QString>("label").value_or(QString()),
        .isOrderRandom = in.lenient<bool>("isOrderRandom").value_or(false),
        .otherOption = in.optional<SurveyListOther>("otherOption"),
        .validation = in.lenient<ValidationConfig>("validation"),
        .conditionalActions = in.lenient<ConditionalActions>("conditionalActions"),
        .defaultAction = in.lenient<Action>("defaultAction"),
        .defaultActions = in.lenient<Action>("defaultActions"),
    };
}

QJsonObject SurveyListMeta::encode() const {
    return jsonObject({
        {"options", options},
        {"listType", listType},
        {"displayType", displayType},
        {"label", label},
        {"isOrderRandom", isOrderRandom},
        {"otherOption", otherOption},
        {"validation", validation},
        {"conditionalActions", conditionalActions},
        {"defaultAction", defaultAction},
        {"defaultActions", defaultActions},
    });
}

// The "type" here is the rating style inside "meta", not the block's type: a block of type
// "survey_rating" can hold a meta of type "stars". "options" is a number, where a list question
// has a list of texts under the same name.
SurveyRatingMeta SurveyRatingMeta::decode(const JsonReader& in) {
    return {
        .type = in.required<SurveyRatingType>("type"),
        .lowerLabel = in.required<QString>("lowerLabel"),
        .upperLabel = in.required<QString>("upperLabel"),
        .options = in.required<qint64>("options"),
        .label = in.lenient<QString>("label").value_or(QString()),
        .emojis = in.lenient<QStringList>("emojis"),
        .validation = in.lenient<ValidationConfig>("validation"),
        .conditionalActions = in.lenient<ConditionalActions>("conditionalActions"),
        .defaultAction = in.lenient<Action>("defaultAction"),
        .defaultActions = in.lenient<Action>("defaultActions"),
    };
}

QJsonObject SurveyRatingMeta::encode() const {
    // `type` and `options` are written in the same form as they were read, a text and a number, so
    // the result can be decoded again.
    return jsonObject({
        {"type", type},
        {"lowerLabel", lowerLabel},
        {"upperLabel", upperLabel},
        {"options", options},
        {"label", label},
        {"emojis", emojis},
        {"validation", validation},
        {"conditionalActions", conditionalActions},
        {"defaultAction", defaultAction},
        {"defaultActions", defaultActions},
    });
}

} // namespace kestrelon
