#pragma once

#include <QColor>
#include <QJsonValue>

#include <optional>

namespace kestrelon {

// The colours that the engine writes: hex, `rgb()` and `rgba()` with exactly a comma and a space between the numbers,
// the CSS names, `rgb(from … r g b / .5)` and `color-mix()` with white or black. Anything else is none.
std::optional<QColor> parseColorExpression(const QJsonValue& value);

// RGB, RRGGBB or RRGGBBAA, with or without "#". Any other length gives black.
QColor colorFromHex(const QString& text, double opacity = 1);
std::optional<QColor> namedColor(const QString& text);
std::optional<QColor> parseRgbFunction(const QString& text);
std::optional<QColor> parseRelativeHexColor(const QString& text);
std::optional<QColor> parseColorMix(const QString& text);

// `fraction` of `a` and the rest of `b`, blended channel by channel in sRGB.
QColor mixColors(const QColor& a, const QColor& b, double fraction);
// Red, green, blue and alpha from 0 to 1, at 8-bit precision.
std::array<double, 4> rgbaComponents(const QColor& color);

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);

} // namespace kestrelon
