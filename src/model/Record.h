#pragma once

#include "support/AnyCodable.h"
#include "support/RawValues.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

// What the records of this folder share. Each is a plain value with `static T decode(const JsonReader&)`, which
// throws `DecodingError`, and `encode()`. None changes once built, so any thread may read it.

namespace kestrelon {

// A tagged union of immutable records. Copies share the record.
//
//     if (const auto* pin = step.formFactor.get<PinFormFactor>()) ...
template <class... Cases>
class OneOf {
public:
    // The first case, with its default values.
    OneOf() : record_(std::make_shared<const Variant>()) {}

    template <class T>
    requires(std::is_same_v<T, Cases> || ...) OneOf(T record)
        : record_(std::make_shared<const Variant>(std::in_place_type<T>, std::move(record))) {}

    // Moving copies, so that there is no empty state.
    OneOf(const OneOf&) = default;
    OneOf& operator=(const OneOf&) = default;

    // The record if it is a `T`, else null. It lives as long as any copy of this union.
    template <class T>
    const T* get() const {
        return std::get_if<T>(record_.get());
    }

    template <class T>
    bool is() const {
        return get<T>() != nullptr;
    }

    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), *record_);
    }

    // The identity of the record: the same for copies, different for equal records built apart.
    quintptr id() const { return reinterpret_cast<quintptr>(record_.get()); }

    bool operator==(const OneOf& other) const { return record_ == other.record_ || *record_ == *other.record_; }

protected:
    // Decodes the case at `index` of `Cases`, for unions whose tag lists them in the same order.
    template <class Union>
    static Union decodeCase(size_t index, const JsonReader& in) {
        using Decoder = Union (*)(const JsonReader&);
        static constexpr std::array<Decoder, sizeof...(Cases)> decoders{&decodeAs<Union, Cases>...};
        return decoders.at(index)(in);
    }

    QJsonObject encodeCase() const {
        return visit([](const auto& record) { return record.encode(); });
    }

private:
    using Variant = std::variant<Cases...>;

    template <class Union, class T>
    static Union decodeAs(const JsonReader& in) {
        return T::decode(in);
    }

    std::shared_ptr<const Variant> record_;
};

// A hash of any record that agrees with its equality.
template <class Record>
size_t hashValue(const Record& record) {
    return AnyCodable(QJsonValue(record.encode()).toVariant()).hashValue();
}

} // namespace kestrelon
