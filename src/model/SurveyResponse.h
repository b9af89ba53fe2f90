#pragma once

#include "model/Record.h"

namespace kestrelon {

// The most graphemes that a typed answer may have. Longer text is kept whole, but holds the step's buttons back.
inline constexpr int maxAnswerLength = 1000;

enum class SurveyResponseType { number, nps, string };
constexpr auto rawValues(SurveyResponseType) {
    return std::array{"number", "nps", "string"};
}

// The position of a choice, or a typed text.
struct SurveyValue : OneOf<qint64, QString> {
    SurveyValue(qint64 number = 0) : OneOf(number) {}
    SurveyValue(QString text) : OneOf(std::move(text)) {}

    static SurveyValue decode(const JsonReader& in);
    QJsonValue encode() const;
};

// A rating on a scale of numbers or stars, or a net promoter score.
struct NumberOrNpsResponse {
    QString blockId;
    SurveyResponseType type = SurveyResponseType::number;
    qint64 value = 0;
    std::optional<QString> stringResponse;
    qint64 max = 0;

    static NumberOrNpsResponse decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NumberOrNpsResponse&) const = default;
};

// One choice, an emoji or a typed text; `stringResponse` is how it reads.
struct StringResponse {
    QString blockId;
    SurveyValue value;
    QString stringResponse;
    std::optional<QString> otherText;

    static StringResponse decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const StringResponse&) const = default;
};

// Several choices: their positions and their labels, in the order in which they were made.
struct StringMultiResponse {
    QString blockId;
    QList<qint64> value;
    QStringList stringResponse;
    std::optional<QString> otherText;

    static StringMultiResponse decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const StringMultiResponse&) const = default;
};

// The answer to one question.
struct SurveyResponse : OneOf<NumberOrNpsResponse, StringResponse, StringMultiResponse> {
    using OneOf::OneOf;

    // The uuid of the question.
    QString blockId() const;

    static SurveyResponse decode(const JsonReader& in);
    QJsonObject encode() const;
};

// Answers by block id.
using SurveyResponses = QMap<QString, SurveyResponse>;

// The answers that come with a render. An entry that does not decode is left out.
SurveyResponses decodeSurveyResponses(const QJsonObject& responses);

} // namespace kestrelon
