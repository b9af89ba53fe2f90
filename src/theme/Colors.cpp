/*
 * Turns CSS colour text into QColor values and offers mixing and opacity on top. The start of the
 * text selects one parser; the functional forms are read by patterns whose captured channels end
 * in one shared constructor. Text that fits no pattern or name gives no colour, whereas the hex
 * reader always returns one.
 */
#include "theme/Colors.h"

#include "support/NumberParsing.h"
#include "support/Whitespace.h"
#include "theme/Palette.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace kestrelon {

namespace {

// Channels above 1 are kept, as far as QColor's extended range reaches.
QColor makeColor(double red, double green, double blue, double alpha) {
    // 65504 is the largest finite half-precision float, the format in which QColor stores extended
    // channels. Alpha is clamped because fromRgbF() returns an invalid colour when it lies outside
    // 0 to 1.
    const auto channel = [](double value) { return static_cast<float>(std::min(value, 65504.0)); };
    return QColor::fromRgbF(channel(red), channel(green), channel(blue), channel(std::clamp(alpha, 0.0, 1.0)));
}

QColor colorFromRgba(quint32 rgba, double opacity) {
    // The bytes are ordered red, green, blue, alpha from the top, unlike Qt's QRgb. For 0x11223380
    // the alpha is 128 / 255, about 0.5, before the opacity is applied.
    const auto byte = [rgba](int shift) { return ((rgba >> shift) & 0xFF) / 255.0; };
    return makeColor(byte(24), byte(16), byte(8), byte(0) * opacity);
}

// Groups 1 to 3 are the channels and group 4, if it took part, the alpha.
std::optional<QColor> colorFromGroups(const QRegularExpressionMatch& match) {
    const auto red = parseDouble(match.capturedView(1));
    const auto green = parseDouble(match.capturedView(2));
    const auto blue = parseDouble(match.capturedView(3));
    // After a failed match the groups are empty, so callers need not check for a match themselves.
    if (!red || !green || !blue)
        return std::nullopt;
    return makeColor(*red / 255, *green / 255, *blue / 255, parseDouble(match.capturedView(4)).value_or(1));
}

std::optional<QColor> parseRelativeRgbColor(const QString& text) {
    // The alpha has to start with its decimal point, as in "rgb(from rgb(10, 20, 30) r g b / .5)".
    static const QRegularExpression relativeRgbPattern(R"(rgb\(from rgb\((\d+), (\d+), (\d+)\) r g b / (\.\d+)\))");
    return colorFromGroups(relativeRgbPattern.match(text));
}

const QHash<QString, QColor>& cssNamedColors() {
    static const auto colors = [] {
        QHash<QString, QColor> table;
        for (const QString& name : QColor::colorNames())
            table.insert(name, QColor::fromString(name));
        table.insert("rebeccapurple", Palette::opaque(0x663399)); // The one CSS name that Qt lacks.
        table.insert("transparent", Palette::clear);
        return table;
    }();
    return colors;
}

} // namespace

std::optional<QColor> parseColorExpression(const QJsonValue& value) {
    // A JSON value that is not a string becomes empty text, which passes every prefix test and
    // ends as an unknown name.
    const QString text = value.toString();
    // The longer prefixes have to be tested before the plain "rgb", which would match these texts
    // too.
    if (text.startsWith("rgb(from rgb"))
        return parseRelativeRgbColor(text);
    if (text.startsWith("rgb(from #"))
        return parseRelativeHexColor(text);
    if (text.startsWith("color-mix"))
        return parseColorMix(text);
    if (text.startsWith("rgb"))
        return parseRgbFunction(text);
    if (text.startsWith('#'))
        return colorFromHex(text);
    return namedColor(text);
}

QColor colorFromHex(const QString& text, double opacity) {
    const QString digits = trimmedOf(text, [](QChar c) { return !c.isLetterOrNumber(); });
    static const QRegularExpression leadingHexDigits("^[0-9A-Fa-f]*");
    const quint32 number = leadingHexDigits.match(digits).capturedView().toUInt(nullptr, 16);
    switch (digits.size()) {
    case 8:
        return colorFromRgba(number, opacity);
    case 6:
        // Six digits carry no alpha, so a full one is appended: FF8000 becomes FF8000FF.
        return colorFromRgba(number << 8 | 0xFF, opacity);
    case 3:
        // Dividing a single digit by 15 equals doubling it in CSS fashion: 8 / 15 is the same as
        // 0x88 / 255.
        return makeColor((number >> 8) / 15.0, (number >> 4 & 0xF) / 15.0, (number & 0xF) / 15.0, opacity);
    default:
        // Text of any other length gives black with the requested opacity, not a failure.
        return makeColor(0, 0, 0, opacity);
    }
}

std::optional<QColor> namedColor(const QString& text) {
    // Table keys are in lower case, so " Red " is found as "red".
    const auto found = cssNamedColors().find(text.trimmed().toLower());
    return found == cssNamedColors().end() ? std::nullopt : std::optional(*found);
}

std::optional<QColor> parseRgbFunction(const QString& text) {
    // Channels must be separated by a comma and exactly one space. Group 5 is only the fraction
    // within the alpha of group 4.
    static const QRegularExpression rgbPattern(R"(rgba?\((\d+), (\d+), (\d+)(?:, (\d+(\.\d+)?))?\))");
    return colorFromGroups(rgbPattern.match(text));
}

std::optional<QColor> parseRelativeHexColor(const QString& text) {
    static const QRegularExpression relativeHexPattern(R"(rgb\(from #([A-Fa-f0-9]{6,8}) r g b / (\.\d+)\))");
    const auto match = relativeHexPattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const quint32 number = match.capturedView(1).toUInt(nullptr, 16);
    const quint32 rgba = match.capturedLength(1) == 6 ? number << 8 | 0xFF : number;
    return colorFromRgba(rgba, parseDouble(match.capturedView(2)).value_or(1));
}

std::optional<QColor> parseColorMix(const QString& text) {
    static const QRegularExpression colorMixPattern(
        R"(color-mix\(in srgb, rgba?\((\d+), (\d+), (\d+)(?:, (\d+(\.\d+)?))?\) (\d+)%, (white|black)\))");
    const auto match = colorMixPattern.match(text);
    // Groups 1 to 4 are laid out as colorFromGroups() expects, which puts the percentage in group
    // 6 and the second colour in group 7.
    const auto color = colorFromGroups(match);
    if (!color)
        return std::nullopt;
    const QColor other = match.captured(7) == "white" ? Palette::white : Palette::black;
    // The percentage is the share of the first colour. For "rgb(200, 100, 0) 25%, white" red
    // becomes 0.25 * 200 + 0.75 * 255 = 241.25 of 255.
    return mixColors(*color, other, parseDouble(match.capturedView(6)).value_or(100) / 100);
}

QColor mixColors(const QColor& a, const QColor& b, double fraction) {
    const auto first = rgbaComponents(a);
    const auto second = rgbaComponents(b);
    // A fraction of 1 gives `a` and 0 gives `b`. Alpha is mixed like the other channels, without
    // weighting them by it.
    const auto mixed = [&](size_t i) { return std::lerp(second[i], first[i], std::clamp(fraction, 0.0, 1.0)); };
    return makeColor(mixed(0), mixed(1), mixed(2), mixed(3));
}

std::array<double, 4> rgbaComponents(const QColor& color) {
    // QRgb has eight bits per channel, so channels above 1 are cut to 1 here and do not survive a
    // mix.
    const QRgb rgba = color.rgba();
    return {qRed(rgba) / 255.0, qGreen(rgba) / 255.0, qBlue(rgba) / 255.0, qAlpha(rgba) / 255.0};
}

QColor withOpacity(QColor color, double opacity) {
    // The opacity scales the alpha already there: 0.5 on a half-transparent colour leaves 0.25.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace kestrelon
