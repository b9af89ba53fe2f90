#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrelon {

enum class ViewKind { button, label, textField, textView, image, scrollView, other };

ViewKind viewKind(const QWidget* view);

// Buttons, fields, sliders, combo boxes and the like.
bool isControl(const QWidget* view);

// Whether the view follows the pointer for itself (a scroll view, a tab bar) or has a tap observer.
bool hasGestures(const QWidget* view);

// What a label, field, text view or button shows. A field that hides its text has none, nor has an untitled button.
std::optional<QString> displayedText(const QWidget* view);

// Clicks a button as the user would; other controls have no such action. False when the view is no control.
// The host's slots run before this returns.
bool sendTapAction(QWidget* view);

} // namespace kestrelon
