#pragma once

#include <QMargins>
#include <QRect>

class QImage;
class QWidget;

// The "screen" is the window that holds the view, not the monitor. Where a view is optional, none (or a detached one)
// means the front window of the scene in front, where new nudges go. HostEvents tells of changes.
namespace kestrelon {

enum class SizeClass { compact, regular };
enum class Idiom { phone, pad };
enum class ColorScheme { light, dark };

struct ScreenTraits {
    SizeClass horizontalSizeClass = SizeClass::compact;
    SizeClass verticalSizeClass = SizeClass::regular;
    Idiom idiom = Idiom::phone;
    // From the window's palette.
    ColorScheme colorScheme = ColorScheme::light;

    bool operator==(const ScreenTraits&) const = default;
};

// At the origin. Without any scene it is a phone's 390 by 844.
QRect mainScreenBounds();

ScreenTraits screenTraits(const QWidget* view = nullptr);

// Those of the view's window.
QMargins safeAreaInsets(const QWidget* view = nullptr);

// For tests: desktops have no notch.
void simulateSafeAreaInsets(QWidget* window, const QMargins& insets);

// An opaque picture of the window as the host draws it, without the overlay, at the window's pixel ratio.
QImage snapshot(QWidget* window);

} // namespace kestrelon
