#pragma once

#include <QColor>
#include <QPointF>

#include <optional>

namespace kestrelon {

// A box shadow, in points. Views draw it with a radius of half the blur, and without the spread.
struct CSSShadow {
    double offsetX = 0;
    double offsetY = 0;
    double blurRadius = 0;
    double spreadRadius = 0;
    QColor color = QColor::fromRgbF(0, 0, 0, 0.08F);

    static CSSShadow zero() { return {}; }

    double radius() const { return blurRadius / 2; }
    QPointF offset() const { return {offsetX, offsetY}; }

    bool operator==(const CSSShadow&) const = default;
};

// The first three or four numbers of `text`, whatever their units, with `color`. Without them, the zero shadow.
CSSShadow parseBoxShadow(const std::optional<QString>& text, const QColor& color);

} // namespace kestrelon
