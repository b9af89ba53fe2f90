#pragma once

namespace kestrelon {

// The digits of JSON text are ASCII, whatever the locale.
constexpr bool isAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

// The value of a hexadecimal digit, or -1 for any other character.
constexpr int hexDigitValue(char character) {
    if (isAsciiDigit(character))
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

} // namespace kestrelon
