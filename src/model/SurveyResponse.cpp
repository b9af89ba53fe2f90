/*
 * Turns survey answers into one of three record shapes and back. The `type` tag settles only the
 * numeric case; for texts and choices the shape of `value` decides. The single decoders throw on
 * bad input, while `decodeSurveyResponses` drops the entries that fail and keeps the rest.
 */
#include "model/SurveyResponse.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

SurveyValue SurveyValue::decode(const JsonReader& in) {
    // Text is tested first, so "7" stays a typed text and only the number 7 becomes a position.
    if (in.value().isString())
        return in.as<QString>();
    if (const auto number = in.attempt<qint64>())
        return *number;
    in.fail("Cannot decode as Int or String");
}

QJsonValue SurveyValue::encode() const {
    return visit([](const auto& value) { return toJson(value); });
}

NumberOrNpsResponse NumberOrNpsResponse::decode(const JsonReader& in) {
    return {
        .blockId = in.required<QString>("blockId"),
        .type = in.required<SurveyResponseType>("type"),
        .value = in.required<qint64>("value"),
        .stringResponse = in.optional<QString>("stringResponse"),
        .max = in.required<qint64>("max"),
    };
}

QJsonObject NumberOrNpsResponse::encode() const {
    return jsonObject({
        {"blockId", blockId},
        {"type", type},
        {"value", value},
        {"stringResponse", stringResponse},
        {"max", max},
    });
}

StringResponse StringResponse::decode(const JsonReader& in) {
    const auto blockId = in.required<QString>("blockId");
    // Yields nothing for an unreadable value instead of throwing, so that the failure below can
    // give its own message for this key.
    const auto value = in.lenient<SurveyValue>("value");
    if (!value)
        in.fail("value", "Cannot decode value as Int or String");
    return {blockId, *value, in.required<QString>("stringResponse"), in.optional<QString>("otherText")};
}

QJsonObject StringResponse::encode() const {
    return jsonObject(
        {{"blockId", blockId}, {"value", value}, {"stringResponse", stringResponse}, {"otherText", otherText}});
}

StringMultiResponse StringMultiResponse::decode(const JsonReader& in) {
    return {
        .blockId = in.required<QString>("blockId"),
        .value = in.required<QList<qint64>>("value"),
        .stringResponse = in.required<QStringList>("stringResponse"),
        .otherText = in.optional<QString>("otherText"),
    };
}

QJsonObject StringMultiResponse::encode() const {
    return jsonObject({
        {"blockId", blockId},
        {"value", value},
        {"stringResponse", stringResponse},
        {"otherText", otherText},
    });
}

QString SurveyResponse::blockId() const {
    // A new case without a `blockId` would not compile here.
    return visit([](const auto& response) { return response.blockId; });
}

SurveyResponse SurveyResponse::decode(const JsonReader& in) {
    if (in.required<SurveyResponseType>("type") != SurveyResponseType::string)
        return in.as<NumberOrNpsResponse>();
    // [0, 2] gives a multiple choice, while 2 or "Fine" gives a single response. An empty list is
    // a multiple choice too, as the test is for presence, not for content.
    if (in.lenient<QList<qint64>>("value"))
        return in.as<StringMultiResponse>();
    return in.as<StringResponse>();
}

QJsonObject SurveyResponse::encode() const {
    const auto* numeric = get<NumberOrNpsResponse>();
    // The two text records have no `type` of their own, so the tag is added here. A numeric record
    // writes the same tag itself, so the two agree.
    return jsonObject({{"type", numeric ? numeric->type : SurveyResponseType::string}}, encodeCase());
}

SurveyResponses decodeSurveyResponses(const QJsonObject& responses) {
    SurveyResponses decoded;
    for (auto it = responses.begin(); it != responses.end(); ++it) {
        if (const auto response = JsonReader(it.value()).attempt<SurveyResponse>())
            decoded.insert(it.key(), *response);
    }
    return decoded;
}

} // namespace kestrelon
