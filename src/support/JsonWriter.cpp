/*
 * Maps a QVariant to JSON by its type id and gathers an encoder's fields into one object.
 * `variantToJson` and the `toJson` template call each other, so nested maps and lists are worked
 * through level by level until a scalar or an unsupported type ends the descent.
 */
#include "support/JsonWriter.h"

namespace kestrelon {

QJsonValue variantToJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject:
        return toJson(value.toMap());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray:
        return toJson(value.toList());
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble(); // QJsonValue::fromVariant would pass a non-finite number off as null.
    case QMetaType::QJsonValue:
        return value.toJsonValue();
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return QJsonValue::fromVariant(value);
    default:
        throw EncodingError(std::string("A value of type ") + value.typeName() + " has no JSON form");
    }
}

QJsonObject jsonObject(std::initializer_list<JsonField> fields, QJsonObject base) {
    // A field replaces a key of the same name in `base`. Inserting an undefined value removes the
    // key, so an absent optional also takes away what `base` held there.
    for (const JsonField& field : fields)
        base.insert(QLatin1StringView(field.key), field.value);
    return base;
}

} // namespace kestrelon
