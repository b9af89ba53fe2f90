#pragma once

#include <QWidget>

class QAbstractButton;

// What a check learns of a host that it has never seen: only what any Qt app has. Main thread only.
namespace kestrelon::test {

// The visible top-level windows, the front window first: the active modal dialog or window, else the first shown.
QWidgetList visibleWindows();
QWidget* frontWindow();

// Waits until the host has a window that is exposed and active, as a user's first look at the app does.
[[nodiscard]] bool waitForHostWindow();

// Something that the user can type into: the window's focused editor, else its first visible, enabled and writable
// line edit, text edit or plain text edit. Null when the window has none.
QWidget* findEditor(QWidget* window);
QString textOf(const QWidget* editor);

// A visible, enabled button of the window with an object name, whoever gave it, that no other widget of the window
// has. Null when there is none.
QAbstractButton* findNamedButton(QWidget* window);
// The same, else any visible widget of the window with such a name.
QWidget* findNamedWidget(QWidget* window);

// The part of the widget's frame in its window that the containers around it let show, such as a scroll area's
// viewport. The window itself clips nothing here, so that a widget outside it shows as such.
QRect shownFrameInWindow(const QWidget* widget);

// Real mouse events through the widget's window, as the window system sends them; `point` in the widget's coordinates.
void clickAsAUser(QWidget* widget, std::optional<QPoint> point = {});

// "QPushButton \"name\"" or "none", for messages.
QString describe(const QWidget* widget);
// "10,20 30x40".
std::string printed(const QRect& rect);

} // namespace kestrelon::test
