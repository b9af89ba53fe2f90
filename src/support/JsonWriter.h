#pragma once

#include "support/RawValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QVariant>

#include <stdexcept>

namespace kestrelon {

// A value that JSON cannot carry.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Null, Booleans, numbers, texts, and lists and maps of them. Throws `EncodingError` for anything else.
QJsonValue variantToJson(const QVariant& value);

// The JSON form of whatever `JsonReader` reads: a record gives its `encode()`, an enumeration its raw value.
// An absent optional gives the undefined value, which an object leaves out.
template <class T>
QJsonValue toJson(const T& value) {
    if constexpr (requires { value.encode(); }) {
        return value.encode();
    } else if constexpr (HasRawValues<T>) {
        return rawValue(value);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return variantToJson(value);
    } else if constexpr (requires { value.has_value(); }) {
        return value ? toJson(*value) : QJsonValue(QJsonValue::Undefined);
    } else if constexpr (std::is_constructible_v<QJsonValue, const T&>) {
        return QJsonValue(value);
    } else if constexpr (requires { value.keyBegin(); }) {
        QJsonObject object;
        for (auto it = value.begin(); it != value.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    } else {
        QJsonArray array;
        for (const auto& element : value)
            array.append(toJson(element));
        return array;
    }
}

struct JsonField {
    template <class T>
    JsonField(const char* key, const T& value) : key(key), value(toJson(value)) {}

    const char* key;
    QJsonValue value;
};

// An encoder is a list of its fields: `jsonObject({{"max", max}, {"period", period}})`. They are added to `base`;
// absent optionals are left out.
QJsonObject jsonObject(std::initializer_list<JsonField> fields, QJsonObject base = {});

} // namespace kestrelon
