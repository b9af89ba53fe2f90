#pragma once

#include "support/JsonText.h"

#include <QStringList>

// Scripts for the engine are made of fixed text and JSON literals only, so no outside text can run as code.
namespace kestrelon {

// An argument that is script already: fixed text, or JSON.
struct Verbatim {
    QString text;
};

inline std::optional<QString> literal(const Verbatim& argument) {
    return argument.text;
}

template <class T>
std::optional<QString> literal(const T& value) {
    return toJSONString(value);
}

// The value's JSON, or the fallback when it is absent or cannot be encoded.
template <class T>
Verbatim literalOr(const T& value, const QString& fallback) {
    if constexpr (requires { value.has_value(); })
        return value ? literalOr(*value, fallback) : Verbatim{fallback};
    else
        return {toJSONString(value).value_or(fallback)};
}

// "function(a, b)", or nothing when an argument cannot be encoded.
template <class... Arguments>
std::optional<QString> callSnippet(const QString& function, const Arguments&... arguments) {
    QStringList literals;
    for (const auto& text : std::initializer_list<std::optional<QString>>{literal(arguments)...}) {
        if (!text)
            return std::nullopt;
        literals.append(*text);
    }
    return function + '(' + literals.join(", ") + ')';
}

} // namespace kestrelon
