#pragma once

#include <QJsonValue>
#include <QVariant>

namespace kestrelon {

class JsonReader;

// Deep equality of untyped values. Scalars of different kinds are equal when they read the same: 1 equals "1" but
// not 1.0. Texts are compared by canonical equivalence.
bool anyValuesEqual(const QVariant& left, const QVariant& right);

// One JSON value of any kind: null, bool, qint64, double, QString, QVariantList or QVariantMap.
class AnyCodable {
public:
    AnyCodable() = default;
    // Takes any value; one that JSON cannot carry fails only when it is encoded.
    explicit AnyCodable(QVariant value) : value_(std::move(value)) {}

    const QVariant& value() const { return value_; }

    static AnyCodable decode(const JsonReader& in);
    // Throws `EncodingError`.
    QJsonValue encode() const;

    bool operator==(const AnyCodable& other) const { return anyValuesEqual(value_, other.value_); }
    // Values that compare equal hash alike, whatever their kinds.
    size_t hashValue(size_t seed = 0) const;
    friend size_t qHash(const AnyCodable& value, size_t seed = 0) { return value.hashValue(seed); }

private:
    QVariant value_ = QVariant::fromValue(nullptr);
};

} // namespace kestrelon
