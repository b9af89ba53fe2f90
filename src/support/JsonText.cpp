/*
 * Turns values into JSON text and JSON text back into a dictionary. On the way out a free-form
 * dictionary passes through `makeJSONSafe`, then `toJson`, then `writeJson`, which checks the
 * numbers before Qt writes them. The two dictionary functions catch the errors of these steps,
 * report them and answer with nothing, while `writeJson` and `makeJSONSafe` let theirs through to
 * the caller.
 */
#include "support/JsonText.h"

#include "platform/SystemLog.h"
#include "support/JsonReader.h"

#include <kestrelon/KestrelonEngagementError.h>
#include <kestrelon/KestrelonLogger.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace kestrelon {
namespace {

// Qt's writer would silently turn these into null.
void requireFiniteNumbers(const QJsonValue& value) {
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        throw JSONSafeError::nonFiniteNumber(value.toDouble());
    // `toArray` and `toObject` give empty containers for a value of another type, so a scalar ends
    // the recursion.
    for (const QJsonValue element : value.toArray())
        requireFiniteNumbers(element);
    for (const QJsonValue member : value.toObject())
        requireFiniteNumbers(member);
}

QVariant safeValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date becomes the start of its day in UTC and goes round again as a date-time, ending
        // as a text with "T00:00:00Z".
        return safeValue(value.toDate().startOfDay(Qt::UTC));
    case QMetaType::QDateTime:
        // Converted to UTC first, so that the text ends in "Z" whatever zone the value had. This
        // format drops milliseconds.
        return value.toDateTime().toUTC().toString(Qt::ISODate);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return makeJSONSafe(value.toMap());
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = safeValue(element);
        return list;
    }
    case QMetaType::QUrl:
        return value.toUrl().toString(QUrl::FullyEncoded);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::Float:
    case QMetaType::Double:
        // Checked here as well as in `writeJson`, so that `makeJSONSafe` throws on such a number
        // even when no text is written afterwards.
        requireFiniteNumbers(value.toDouble());
        return value;
    default:
        // Typed containers, such as QList<int> and QMap<QString, QString>, have no fixed type id.
        if (value.typeId() < QMetaType::User)
            return value;
        // The converted container goes back through the switch, so a QList<int> of 1 and 2 becomes
        // a QVariantList whose elements are treated one by one. A type that converts to neither is
        // handed on unchanged, and `variantToJson` refuses it later.
        if (value.canConvert<QVariantMap>())
            return safeValue(value.value<QVariantMap>());
        return value.canConvert<QVariantList>() ? safeValue(value.value<QVariantList>()) : value;
    }
}

} // namespace

QString detail::writeJson(const QJsonValue& value, bool prettyPrinted) {
    requireFiniteNumbers(value);
    const auto format = prettyPrinted ? QJsonDocument::Indented : QJsonDocument::Compact;
    // The indented form ends in a line break, which `trimmed` takes off.
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(format).trimmed());
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(format).trimmed());
    // QJsonDocument takes no bare scalar: write it in an array and drop the brackets.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1));
}

void detail::printEncodingFailure(const EncodingError& error, const QString& object) {
    printLine(QString("Failed to encode object to JSON: ") + error.what());
    printLine("Object being encoded: " + object);
}

std::optional<QString> toJSONString(const QVariantMap& dictionary, bool prettyPrinted) {
    QString problem;
    try {
        return detail::writeJson(toJson(makeJSONSafe(dictionary)), prettyPrinted);
    } catch (const JSONSafeError& error) {
        // This type derives from `EncodingError`, so it must be caught first to keep its own
        // message, which names the number. Other encoding failures get the fixed wording below.
        problem = error.what();
    } catch (const EncodingError&) {
        using Error = KestrelonEngagementError;
        problem = Error(Error::Kind::jsonSerializationError, "Unable to serialize Dict to JSON").description();
    }
    logger()->error("Error converting dictionary to JSON: " + problem);
    return std::nullopt;
}

std::optional<QVariantMap> jsonStringToDictionary(const QString& text) {
    try {
        const QJsonValue value = parseJson(text);
        // An array skips the `as` call that would throw for it, and so reaches the last line
        // without a message.
        if (!value.isArray())
            return JsonReader(value).as<QJsonObject>().toVariantMap();
    } catch (const DecodingError& error) {
        printLine("Error converting string to dictionary: " + error.reason);
    }
    return std::nullopt;
}

JSONSafeError JSONSafeError::nonFiniteNumber(double value) {
    return JSONSafeError("Non-finite floating point value encountered: " + QString::number(value).toStdString());
}

QVariantMap makeJSONSafe(const QVariantMap& dictionary) {
    // The changes go into a copy; the caller's dictionary keeps its values. Keys stay as they are.
    QVariantMap safe = dictionary;
    for (QVariant& value : safe)
        value = safeValue(value);
    return safe;
}

} // namespace kestrelon
