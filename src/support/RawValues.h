#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kestrelon {

// An enumeration whose cases have texts. It lists them, in case order, in a function beside it:
//
//     enum class Side { left, right };
//     constexpr auto rawValues(Side) { return std::array{"left", "right"}; }
template <class E>
concept HasRawValues = std::is_enum_v<E> && requires {
    rawValues(E{});
};

template <HasRawValues E>
QString rawValue(E value) {
    return QString::fromLatin1(rawValues(value).at(static_cast<size_t>(value)));
}

// The case whose text is exactly `text`.
template <HasRawValues E>
std::optional<E> fromRawValue(QStringView text) {
    constexpr auto texts = rawValues(E{});
    for (size_t i = 0; i < texts.size(); ++i) {
        if (text == QLatin1StringView(texts[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <HasRawValues E>
constexpr auto allCases() {
    std::array<E, rawValues(E{}).size()> cases{};
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

} // namespace kestrelon
