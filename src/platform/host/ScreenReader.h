#pragma once

#include "platform/Subscription.h"

#include <QAccessible>

class QWidget;

namespace kestrelon {

// What screen readers take one of our views for as a whole.
enum class ScreenReaderRole { pane, dialog, notification, button };
QAccessible::Role qtRole(ScreenReaderRole role);

// Tells screen readers that new content has come up, starting at this view.
void postScreenChanged(QWidget* view);

// Tells screen readers that the view, named by `text`, has come up beside what the user is doing. Those that read out
// a notification when it shows read it without the focus moving.
void postAppearance(QWidget* view, const QString& text);

// Hears every event that the SDK posts for screen readers. Qt hands them on only while a screen reader listens, which
// no display that tests run on has; this is how a test hears them.
Subscription listenToScreenReaderEvents(std::function<void(QAccessible::Event, QWidget*)> listener);

// While hidden, screen readers find nothing in the host's window but the overlay. The host's widgets are not touched,
// and the window's accessible object stays the one that a screen reader may hold. A window whose accessible object
// the host makes itself is read as the host made it.
bool accessibilityElementsHidden(const QWidget* window);
void setAccessibilityElementsHidden(QWidget* window, bool isHidden);

} // namespace kestrelon
