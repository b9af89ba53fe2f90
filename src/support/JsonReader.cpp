/*
 * Takes typed values out of JSON for the templates in the header. Stepping into a member or an
 * element makes a new reader with a longer path and a depth one greater, so an error can name the
 * place where it arose. The `read` overloads go through `expect`, directly or by way of another
 * overload, before they convert, and a mismatch leaves as a thrown `DecodingError`. Reading
 * changes no reader.
 */
#include "support/JsonReader.h"

#include <QJsonDocument>

#include <utility>

namespace kestrelon {
namespace {

// A wrong type at "steps[0].max" gives "Type mismatch at steps[0].max: Expected an integer"; an
// empty path drops the " at " part too. `kinds` is indexed by the enumerator's value, so its order
// must follow `DecodingError::Kind`.
std::string errorText(DecodingError::Kind kind, const QString& path, const QString& reason) {
    constexpr std::array kinds{"Key not found", "Value not found", "Type mismatch", "Data corrupted"};
    const QString place = path.isEmpty() ? QString() : " at " + path;
    return QString(kinds.at(static_cast<size_t>(kind)) + place + ": " + reason).toStdString();
}

} // namespace

DecodingError::DecodingError(Kind kind, const QString& path, const QString& reason)
    : std::runtime_error(errorText(kind, path, reason)), kind(kind), path(path), reason(reason) {}

void JsonReader::fail(const QString& reason) const {
    throw DecodingError(DecodingError::Kind::dataCorrupted, path_, reason);
}

void JsonReader::fail(const char* key, const QString& reason) const {
    // An empty value stands in for the member, since only its path goes into the error.
    member(key, {}).fail(reason);
}

// Throws when this value is itself no object, so even `optional` and `lenient` fail then instead
// of answering with absence.
bool JsonReader::has(const char* key) const {
    const QJsonValue value = as<QJsonObject>().value(QLatin1StringView(key));
    return !value.isUndefined() && !value.isNull();
}

JsonReader JsonReader::member(const char* key) const {
    JsonReader reader = member(key, as<QJsonObject>().value(QLatin1StringView(key)));
    // Only a missing key is undefined. An explicit null passes here and is left to the typed read,
    // where `expect` reports it as a value not found.
    if (reader.value_.isUndefined())
        throw DecodingError(DecodingError::Kind::keyNotFound, reader.path_, "The key is required");
    return reader;
}

JsonReader JsonReader::member(const QString& key, const QJsonValue& value) const {
    // The top level has an empty path, so its members get no leading dot: "steps", then
    // "steps[0]", then "steps[0].max".
    return nested(path_.isEmpty() ? key : QString(path_ + '.' + key), value);
}

JsonReader JsonReader::element(qsizetype index, const QJsonValue& value) const {
    return nested(path_ + '[' + QString::number(index) + ']', value);
}

JsonReader JsonReader::nested(QString path, const QJsonValue& value) const {
    JsonReader reader(value);
    reader.path_ = std::move(path);
    reader.depth_ = depth_ + 1;
    return reader;
}

void JsonReader::expect(QJsonValue::Type type, const char* name) const {
    if (value_.type() == type)
        return;
    const auto kind = value_.isNull() ? DecodingError::Kind::valueNotFound : DecodingError::Kind::typeMismatch;
    throw DecodingError(kind, path_, QString("Expected ") + name);
}

bool JsonReader::read(Tag<bool>) const {
    expect(QJsonValue::Bool, "a Boolean");
    return value_.toBool();
}

int JsonReader::read(Tag<int>) const {
    // Reading 64 bits first leaves the test for whole numbers to that overload: 1.5 fails there,
    // while 3000000000 passes it and fails the range check here.
    const auto number = as<qint64>();
    if (!std::in_range<int>(number))
        fail("The number does not fit in 32 bits");
    return static_cast<int>(number);
}

qint64 JsonReader::read(Tag<qint64>) const {
    expect(QJsonValue::Double, "an integer");
    // Qt answers with the default it is given when the number is no 64-bit integer.
    if (value_.toInteger(0) != value_.toInteger(1))
        fail("The number is not whole or does not fit in 64 bits");
    // For 1.5 the two calls above give 0 and 1, which differ; for 7 both give 7, so the default
    // plays no part here.
    return value_.toInteger();
}

double JsonReader::read(Tag<double>) const {
    expect(QJsonValue::Double, "a number");
    return value_.toDouble();
}

QString JsonReader::read(Tag<QString>) const {
    expect(QJsonValue::String, "a string");
    return value_.toString();
}

QJsonObject JsonReader::read(Tag<QJsonObject>) const {
    expect(QJsonValue::Object, "an object");
    return value_.toObject();
}

QJsonArray JsonReader::read(Tag<QJsonArray>) const {
    expect(QJsonValue::Array, "an array");
    return value_.toArray();
}

QJsonValue parseJson(const QString& text) {
    // QJsonDocument takes no bare scalar, so every text is parsed as the one element of an array.
    QJsonParseError error;
    // The text "5" is parsed as "[5]". An empty text gives no element and "1,2" gives two; both
    // parse without an error, which is why the size is tested as well.
    const QJsonArray wrapper = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error).array();
    if (wrapper.size() == 1)
        return wrapper.first();
    const QString problem = error.error == QJsonParseError::NoError ? "expected one value" : error.errorString();
    throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The text is not valid JSON (" + problem + ')');
}

} // namespace kestrelon
