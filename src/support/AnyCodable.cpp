#include "support/AnyCodable.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>

namespace kestrelon {
namespace {

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

bool isDouble(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// How a scalar reads. A double always has a fraction or an exponent, which keeps it apart from an integer.
QString rendering(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return "<null>";
    if (isDouble(value)) {
        const QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        const bool looksWhole = std::ranges::all_of(text, [](QChar c) { return c.isDigit() || c == '-'; });
        return looksWhole ? QString(text + ".0") : text;
    }
    const QString text = value.canConvert<QString>() ? value.toString() : QDebug::toString(value);
    return text.normalized(QString::NormalizationForm_C);
}

size_t hashOf(const QVariant& value, size_t seed) {
    if (isList(value)) {
        for (const QVariant& element : value.toList())
            seed = hashOf(element, seed);
        return seed;
    }
    if (isMap(value)) {
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            seed = hashOf(it.value(), qHashMulti(seed, it.key()));
        return seed;
    }
    // The kind stays out of the hash because scalars of different kinds can be equal; so can the two zeros.
    const QString text = rendering(value);
    return qHashMulti(seed, text == "-0.0" ? QString("0.0") : text);
}

} // namespace

bool anyValuesEqual(const QVariant& left, const QVariant& right) {
    if (isList(left) || isList(right))
        return isList(left) && isList(right) && std::ranges::equal(left.toList(), right.toList(), anyValuesEqual);
    if (isMap(left) || isMap(right)) {
        const QVariantMap a = left.toMap();
        const QVariantMap b = right.toMap();
        return isMap(left) && isMap(right) && a.keys() == b.keys() && std::ranges::equal(a, b, anyValuesEqual);
    }
    if (isDouble(left) && isDouble(right))
        return left.toDouble() == right.toDouble();
    return rendering(left) == rendering(right);
}

AnyCodable AnyCodable::decode(const JsonReader& in) {
    if (in.value().isUndefined())
        in.fail("AnyCodable value cannot be decoded");
    return AnyCodable(in.value().toVariant());
}

QJsonValue AnyCodable::encode() const {
    try {
        return variantToJson(value_);
    } catch (const EncodingError&) {
        throw EncodingError("AnyCodable value cannot be encoded");
    }
}

size_t AnyCodable::hashValue(size_t seed) const {
    return hashOf(value_, seed);
}

} // namespace kestrelon
