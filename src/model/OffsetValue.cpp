/*
 * Keeps an offset as text through JSON and parses it only on request, each part apart: x "abc"
 * with y "5" gives (0, 5).
 */
#include "model/OffsetValue.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"
#include "support/NumberParsing.h"

namespace kestrelon {

QPointF OffsetValue::numericValues() const {
    return {parseDouble(x).value_or(0), parseDouble(y).value_or(0)};
}

OffsetValue OffsetValue::decode(const JsonReader& in) {
    return {.x = in.required<QString>("x"), .y = in.required<QString>("y")};
}

QJsonObject OffsetValue::encode() const {
    return jsonObject({{"x", x}, {"y", y}});
}

} // namespace kestrelon
