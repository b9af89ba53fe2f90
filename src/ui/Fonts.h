#pragma once

#include <QFont>

namespace kestrelon {

enum class TextStyle { headline, body, callout, subheadline, footnote, caption, caption2 };
enum class FontDesign { standard, monospaced };

// Makes a compiled-in font file known to Qt unless it already is, and returns whether it is now. Any thread.
bool registerBundledFont(const QString& fileName);

// The SDK's own interface font, `size` pixels high. It does not follow the host's font.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard);

// The system font of a text style: 17 semibold, 17, 16, 15, 13, 12 and 11 pixels.
QFont systemFont(TextStyle style);
QFont systemFont(TextStyle style, QFont::Weight weight, FontDesign design = FontDesign::standard);

// The font with the weight of the face of its first family that CSS would take for `weight`. Qt takes the nearest face
// too, but settles a tie between a lighter and a heavier one by the order of its font database, which depends on what
// the process has drawn before: a semibold text could come out medium or bold. Any thread.
QFont withMatchingWeight(QFont font, QFont::Weight weight);

// The font as every view draws it: with colour emojis, and laid out alike at every pixel ratio.
QFont withTextFallbacks(QFont font);

// The height of the font's em, whether it was given in pixels or in points.
double fontPixelSize(const QFont& font);

} // namespace kestrelon
