#pragma once

#include <QMarginsF>
#include <QRectF>

#include <limits>
#include <optional>

namespace kestrelon {

inline constexpr double infinity = std::numeric_limits<double>::infinity();
inline constexpr double defaultSpacing = 8;
inline constexpr double defaultPadding = 16;

// Where something sits in a larger space. A `VStack` reads only the horizontal part, an `HStack` the vertical one.
enum class Alignment { topLeading, top, topTrailing, leading, center, trailing, bottomLeading, bottom, bottomTrailing };

// The origin of a box of `size` aligned in `bounds`.
QPointF alignedOrigin(QSizeF size, const QRectF& bounds, Alignment alignment);

// The largest box with the proportions of `size` in the middle of `bounds`.
QRectF fittedInto(const QRectF& bounds, QSizeF size);

enum class Edge {
    top = 1,
    leading = 2,
    bottom = 4,
    trailing = 8,
    horizontal = leading | trailing,
    vertical = top | bottom,
    all = horizontal | vertical
};

constexpr Edge operator|(Edge a, Edge b) {
    return static_cast<Edge>(static_cast<int>(a) | static_cast<int>(b));
}

// The argument of `View::frame`. What is left out follows the content.
struct Frame {
    std::optional<double> width = {};
    std::optional<double> height = {};
    std::optional<double> minWidth = {};
    std::optional<double> maxWidth = {};
    std::optional<double> minHeight = {};
    std::optional<double> maxHeight = {};
    Alignment alignment = Alignment::center;

    bool operator==(const Frame&) const = default;
};

// The space that a parent offers. An absent side asks for the ideal length.
struct Proposal {
    std::optional<double> width = {};
    std::optional<double> height = {};

    static Proposal exactly(QSizeF size) { return {size.width(), size.height()}; }

    // The answer of a view that takes whatever it is offered.
    QSizeF filled(QSizeF ideal = {10, 10}) const {
        return {width.value_or(ideal.width()), height.value_or(ideal.height())};
    }

    bool operator==(const Proposal&) const = default;
};

} // namespace kestrelon
