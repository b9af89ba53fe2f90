#pragma once

#include <QFont>
#include <QStringList>

#include <optional>

namespace kestrelon {

// Makes a font that is compiled into the library available to the process; again is harmless. "Roboto[wght]" stands
// for every face of Roboto, since the library carries one file for each in place of a variable font. Any thread.
void registerCustomFonts(const QString& name = "Roboto[ital,wdth,wght]", const QString& extension = "ttf");

// The first installed family of a CSS font-family list, else Roboto, else the system font. Main thread only.
QFont resolveFont(const std::optional<QString>& family, double weight, double size);

// The nearest of the nine weights.
QFont::Weight fontWeight(double cssWeight);

// The names of a CSS font-family list, without quotes.
QStringList parseFontFamilyList(const QString& text);

} // namespace kestrelon
