#pragma once

#include "support/JsonWriter.h"

#include <QDebug>

// Between values and JSON text, which is also a JavaScript literal. Any thread; only `makeJSONSafe` throws.

namespace kestrelon {

namespace detail {
QString writeJson(const QJsonValue& value, bool prettyPrinted);
void printEncodingFailure(const EncodingError& error, const QString& object);

template <class T>
QString debugDescription(const T& value) {
    if constexpr (requires { value.debugDescription(); })
        return value.debugDescription();
    else if constexpr (std::is_constructible_v<QVariant, T> || std::is_same_v<T, QMap<QString, double>>)
        return QDebug::toString(value);
    else
        return QMetaType::fromType<T>().name();
}
} // namespace detail

// The JSON text of anything `toJson` takes: a scalar, a QJsonValue, a QVariant, a record, a list or map of them.
// An absent optional is "null". A non-finite number anywhere gives no text and two lines on standard output.
template <class T>
std::optional<QString> toJSONString(const T& value, bool prettyPrinted = false) {
    try {
        return detail::writeJson(toJson(value), prettyPrinted);
    } catch (const EncodingError& error) {
        detail::printEncodingFailure(error, detail::debugDescription(value));
        return std::nullopt;
    }
}

// The JSON text of a free-form dictionary, after `makeJSONSafe`, with its keys in ascending order.
// A value that JSON cannot carry gives no text and an error in the log.
std::optional<QString> toJSONString(const QVariantMap& dictionary, bool prettyPrinted = false);

// The object that `text` holds. Malformed text and bare scalars print a line on standard output; an array is silent.
std::optional<QVariantMap> jsonStringToDictionary(const QString& text);

class JSONSafeError : public EncodingError {
public:
    static JSONSafeError nonFiniteNumber(double value);

private:
    using EncodingError::EncodingError;
};

// Turns dates into ISO 8601, URLs into text and bytes into Base64, at any depth. Throws `JSONSafeError`.
QVariantMap makeJSONSafe(const QVariantMap& dictionary);

} // namespace kestrelon
