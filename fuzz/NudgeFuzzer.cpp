// The input is the JSON text of a nudge, or of a nudge file: an object whose "nudges" are decoded one by one, as the
// engine hands them over.

#include "Fuzzing.h"

#include "model/Nudge.h"
#include "support/JsonReader.h"
#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kestrelon::fuzz {
namespace {

std::optional<Nudge> decodeOrNothing(const std::optional<QString>& text) {
    try {
        return Nudge::decode(text);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

Nudge roundTrip(const Nudge& nudge) {
    const auto text = toJSONString(nudge);
    require(text.has_value(), "a decoded nudge can be encoded");
    const auto returned = decodeOrNothing(text);
    require(returned.has_value(), "an encoded nudge can be decoded: " + *text);
    return *returned;
}

void fuzzNudge(const QString& text) {
    const auto nudge = decodeOrNothing(text);
    if (!nudge)
        return;
    // The first trip drops what the engine does not take back.
    const Nudge returned = roundTrip(*nudge);
    require(roundTrip(returned).encode() == returned.encode(), "a second round trip changes nothing");
}

} // namespace

void fuzzOne(const QString& input) {
    const QJsonValue nudges = QJsonDocument::fromJson(input.toUtf8())["nudges"];
    if (!nudges.isArray())
        return fuzzNudge(input);
    for (const QJsonValue& nudge : nudges.toArray())
        fuzzNudge(toJSONString(nudge).value_or(QString()));
}

} // namespace kestrelon::fuzz
