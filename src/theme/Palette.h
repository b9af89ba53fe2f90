/*
 * Builds colour constants at compile time from 0xRRGGBB literals, through one helper that makes
 * them opaque. Some constants are aliases of earlier ones and change with them, so a source has to
 * stand above its alias. Others repeat a number and stay independent.
 */
#pragma once

#include <QColor>

// The fixed colours of the default themes and the debug tools.
namespace kestrelon::Palette {

// Reads the three low bytes and ignores the top one, so alpha is 255 whatever `rgb` holds:
// 0x7856FF gives red 120, green 86, blue 255.
constexpr QColor opaque(QRgb rgb) {
    return {qRed(rgb), qGreen(rgb), qBlue(rgb)};
}

// Spelled out with its alpha of 0, since `opaque` cannot make a transparent colour.
inline constexpr QColor clear{0, 0, 0, 0};
inline constexpr QColor black = opaque(0x000000);
inline constexpr QColor white = opaque(0xFFFFFF);
inline constexpr QColor accent = opaque(0x7856FF);
inline constexpr QColor contentSecondaryLight = opaque(0x7D7C78);
inline constexpr QColor contentSecondaryDark = opaque(0xA7A7A7);
// An alias: a new value for `white` also changes this background and `debugWhite`.
inline constexpr QColor backgroundPrimaryLight = white;
inline constexpr QColor backgroundPrimaryDark = opaque(0x1E1E1E);
inline constexpr QColor backgroundSecondaryLight = opaque(0xF7F7F7);
inline constexpr QColor backgroundSecondaryDark = opaque(0x0F0F0F);
inline constexpr QColor backgroundDisabledLight = backgroundSecondaryLight;
// Equal to `backgroundSecondaryDark` but written out, so unlike the light pair the two can change
// apart.
inline constexpr QColor backgroundDisabledDark = opaque(0x0F0F0F);
inline constexpr QColor borderPrimaryLight = opaque(0xE2E2E2);
inline constexpr QColor borderPrimaryDark = opaque(0x3B3B3B);
inline constexpr QColor borderDisabledLight = opaque(0xE8E8E8);
inline constexpr QColor borderDisabledDark = opaque(0x363636);
inline constexpr QColor contentPrimary = opaque(0x373530);
inline constexpr QColor contentSecondary = contentSecondaryLight;
inline constexpr QColor contentDisabledLight = opaque(0xC0C0C0);
inline constexpr QColor contentDisabledDark = opaque(0x565656);
inline constexpr QColor link = accent;
// Each channel is four fifths of that of `accent`, rounded: 120, 86, 255 become 96, 69, 204. It is
// a literal, so a new accent changes `link` but not this.
inline constexpr QColor linkVisited = opaque(0x6045CC);
inline constexpr QColor highlight = opaque(0xF0E9BB);
inline constexpr QColor contentError = opaque(0xD32F2F);
inline constexpr QColor ratingStar = opaque(0xDD9E23);

inline constexpr QColor debugLightGrey = opaque(0xF4F5F6);
inline constexpr QColor debugWhite = white;
inline constexpr QColor debugPaleGrey = opaque(0xDEDFE2);
inline constexpr QColor debugSlate = opaque(0x5A5E68);
inline constexpr QColor debugInk = opaque(0x1E2024);
inline constexpr QColor debugStatusPending = opaque(0x8A8E99);
inline constexpr QColor debugPaleGrey2 = opaque(0xDEDFE2);
// Unlike `debugWhite`, this does not follow `white`.
inline constexpr QColor debugWhite2 = opaque(0xFFFFFF);
inline constexpr QColor debugOrange = opaque(0xE77427);
inline constexpr QColor debugStatusSuccess = opaque(0x0A7640);
inline constexpr QColor debugStatusWarning = opaque(0x9D5125);
inline constexpr QColor debugPeach = opaque(0xFADECD);
inline constexpr QColor debugCream = opaque(0xFDF5F1);
inline constexpr QColor debugStatusInfo = opaque(0x0F307B);
inline constexpr QColor debugPaleBlue = opaque(0xD5E9FF);
inline constexpr QColor debugIceBlue = opaque(0xEBF5FF);
inline constexpr QColor debugStatusError = opaque(0xD32F2F);
inline constexpr QColor debugNavy = opaque(0x071840);
inline constexpr QColor debugBlue = opaque(0x1E61F0);
inline constexpr QColor systemGreen = opaque(0x34C759);
inline constexpr QColor systemRed = opaque(0xFF3B30);

} // namespace kestrelon::Palette
