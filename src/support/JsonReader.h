#pragma once

#include "support/RawValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>

#include <stdexcept>

namespace kestrelon {

// Why a JSON value is not the record that was asked for. `what()` holds the kind, the path and the reason.
class DecodingError : public std::runtime_error {
public:
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, const QString& path, const QString& reason);

    QString description() const { return QString::fromUtf8(what()); }

    Kind kind;
    QString path; // Such as "steps[0].formFactor.anchor"; empty for the top level.
    QString reason;
};

// Reads typed values out of JSON and throws `DecodingError` where they do not fit.
//
// `T` is bool, int, qint64, double, QString, QJsonValue, QJsonObject, an enumeration with `rawValues`, a record with
// `static T decode(const JsonReader&)`, or a QList<T> or QMap<QString, T> of those. Nothing is coerced: a Boolean is
// no number, a text of digits is a text, and an integer must be whole and fit its type.
//
// An enumeration fails on a text that is none of its raw values, unless a function
// `E caseForOtherText(E, const QString& text, const JsonReader&)` stands beside it.
class JsonReader {
public:
    explicit JsonReader(QJsonValue value) : value_(std::move(value)) {}

    const QJsonValue& value() const { return value_; }
    // How many objects and arrays enclose this value.
    int depth() const { return depth_; }

    // This value itself.
    template <class T>
    T as() const {
        if constexpr (requires { T::decode(*this); })
            return T::decode(*this);
        else
            return read(std::type_identity<T>{});
    }

    // This value itself, or nothing when it does not fit.
    template <class T>
    std::optional<T> attempt() const {
        try {
            return as<T>();
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }

    // Fails when the key is missing or its value does not fit. Null fits only the untyped values.
    template <class T>
    T required(const char* key) const {
        return member(key).as<T>();
    }

    // Absent when the key is missing or null; any other value must fit.
    template <class T>
    std::optional<T> optional(const char* key) const {
        return has(key) ? std::optional<T>(required<T>(key)) : std::nullopt;
    }

    // Like `optional`, with `fallback` in place of absence.
    template <class T>
    T defaulted(const char* key, T fallback = {}) const {
        return has(key) ? required<T>(key) : std::move(fallback);
    }

    // Like `optional`, but a value that does not fit is absent too.
    template <class T>
    std::optional<T> lenient(const char* key) const {
        return has(key) ? member(key).attempt<T>() : std::nullopt;
    }

    // Throws a data-corrupted error at this value, or at its member `key`.
    [[noreturn]] void fail(const QString& reason) const;
    [[noreturn]] void fail(const char* key, const QString& reason) const;

private:
    template <class T>
    using Tag = std::type_identity<T>;

    bool has(const char* key) const;
    JsonReader member(const char* key) const;
    JsonReader member(const QString& key, const QJsonValue& value) const;
    JsonReader element(qsizetype index, const QJsonValue& value) const;
    JsonReader nested(QString path, const QJsonValue& value) const;
    void expect(QJsonValue::Type type, const char* name) const;

    bool read(Tag<bool>) const;
    int read(Tag<int>) const;
    qint64 read(Tag<qint64>) const;
    double read(Tag<double>) const;
    QString read(Tag<QString>) const;
    QJsonObject read(Tag<QJsonObject>) const;
    QJsonArray read(Tag<QJsonArray>) const;
    QJsonValue read(Tag<QJsonValue>) const { return value_; }

    template <HasRawValues E>
    E read(Tag<E>) const {
        const auto text = as<QString>();
        if (const auto known = fromRawValue<E>(text))
            return *known;
        if constexpr (requires { caseForOtherText(E{}, text, *this); })
            return caseForOtherText(E{}, text, *this);
        else
            fail("Unknown value: " + text);
    }

    template <class T>
    QList<T> read(Tag<QList<T>>) const {
        QList<T> list;
        for (const QJsonValue value : as<QJsonArray>())
            list.append(element(list.size(), value).template as<T>());
        return list;
    }

    template <class T>
    QMap<QString, T> read(Tag<QMap<QString, T>>) const {
        const auto object = as<QJsonObject>();
        QMap<QString, T> map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), member(it.key(), it.value()).template as<T>());
        return map;
    }

    QJsonValue value_;
    QString path_;
    int depth_ = 0;
};

// Parses JSON text, a bare scalar too. Throws a data-corrupted `DecodingError` when it is malformed.
QJsonValue parseJson(const QString& text);

// Parses and decodes in one go. Throws `DecodingError`.
template <class T>
T decodeJson(const QString& text) {
    return JsonReader(parseJson(text)).as<T>();
}

} // namespace kestrelon
