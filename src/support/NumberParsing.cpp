/*
 * Reads numbers strictly through `std::from_chars`, which ignores the locale and stops at the
 * first character that it can't use; a text counts only if that point is its end.
 */
#include "support/NumberParsing.h"

#include <charconv>
#include <cmath>

namespace kestrelon {

std::optional<double> parseDouble(QStringView text) {
    // from_chars knows neither a plus sign nor the hexadecimal prefix, so both are taken off first.
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    const bool hexadecimal = text.startsWith(u"0x", Qt::CaseInsensitive);
    const QByteArray digits = text.sliced(hexadecimal ? 2 : 0).toLatin1();
    // One sign is already off, so a second minus, as in "--5" or "0x-5", must be refused here:
    // `from_chars` would take it.
    if (digits.isEmpty() || digits.startsWith('-'))
        return std::nullopt;

    double number = 0;
    const auto format = hexadecimal ? std::chars_format::hex : std::chars_format::general;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number, format);
    // `from_chars` reads "inf" and "nan" without an error, hence the finite check.
    if (error != std::errc() || end != digits.end() || !std::isfinite(number))
        return std::nullopt;
    return negative ? -number : number;
}

std::optional<qint64> parseInteger(QStringView text) {
    // A minus is left to `from_chars`, so that the lowest 64-bit value parses too. "+-5" keeps its
    // plus and fails.
    const bool hasPlus = text.startsWith(u'+') && !text.startsWith(u"+-");
    const QByteArray digits = text.sliced(hasPlus ? 1 : 0).toLatin1();
    qint64 number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    return error == std::errc() && end == digits.end() ? std::optional(number) : std::nullopt;
}

} // namespace kestrelon
