#pragma once

#include <QString>

#include <optional>

namespace kestrelon {

// The finite number that the whole of `text` spells in C notation, whatever the process's locale.
// White space, units, "nan" and "inf" give none.
std::optional<double> parseDouble(QStringView text);

// The 64-bit integer that the whole of `text` spells in decimal digits, with one sign at the most.
std::optional<qint64> parseInteger(QStringView text);

} // namespace kestrelon
