/*
 * Finds windows, editors and buttons by what Qt tells of any app's widgets, and clicks them with
 * mouse events sent through their window. visibleWindows() puts the front window first;
 * frontWindow() takes that entry, and waitForHostWindow() activates it before a check starts. The
 * searches return pointers into the app's own widget tree, which stay valid only while the app
 * keeps those widgets. Nothing is remembered between calls, so an answer holds only for the moment
 * of asking.
 */
#include "HostWidgets.h"

#include "harness/Harness.h"
#include "platform/host/Views.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace kestrelon::test {
namespace {

// Accepts null, so that findEditor() can pass on the focus widget of a window that has none.
bool isWritableEditor(const QWidget* widget) {
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    // A spin box's line edit takes only the numbers or dates that its box accepts.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(line->parentWidget());
    // QTextEdit and QPlainTextEdit do not derive from each other, so each needs a cast of its own.
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// Shown in the window, with a name that no other widget of the window has, so that the name finds it alone.
bool isNamedOnce(const QWidget* widget, QWidget* window) {
    // The count takes in hidden widgets too: a name that a hidden page repeats is turned down,
    // even if only one bearer shows.
    const QString name = widget->objectName();
    return !name.isEmpty() && widget->isVisible() && widget->window() == window &&
           window->findChildren<QWidget*>(name).size() == 1;
}

} // namespace

QWidgetList visibleWindows() {
    QWidgetList windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !(widget->windowType() == Qt::ToolTip))
            windows << widget;
    }
    // Stable between two calls, whatever order Qt keeps them in.
    std::ranges::sort(windows, std::less{});
    QWidget* front =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // With [a, b, c] and c in front, `at` is 2 and the result is [c, a, b]. At 0 the window
    // already leads, and at -1 there is no front window in the list, so both leave the order
    // alone.
    if (const qsizetype at = windows.indexOf(front); at > 0)
        windows.move(at, 0);
    return windows;
}

QWidget* frontWindow() {
    const QWidgetList windows = visibleWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

bool waitForHostWindow() {
    if (!waitUntil([] { return frontWindow() != nullptr; }))
        return false;
    QWidget* window = frontWindow();
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    settle();
    return active;
}

QWidget* findEditor(QWidget* window) {
    // A window remembers its focus widget even while it is not the active one, so this works for a
    // window in the background.
    if (QWidget* focus = window->focusWidget(); isWritableEditor(focus))
        return focus;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren() also descends into child dialogs, which are windows of their own; their
        // editors are left out here.
        if (isWritableEditor(widget) && widget->window() == window)
            return widget;
    }
    return nullptr;
}

// Null or a widget of another kind gives an empty string, just as an empty editor does.
QString textOf(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(editor))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->toPlainText();
    return {};
}

QAbstractButton* findNamedButton(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && isNamedOnce(button, window))
            return button;
    }
    return nullptr;
}

QWidget* findNamedWidget(QWidget* window) {
    if (QAbstractButton* button = findNamedButton(window))
        return button;
    // Reached only when no enabled button qualifies. This loop does not ask for an enabled widget,
    // so it may return a disabled button.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (isNamedOnce(widget, window))
            return widget;
    }
    return nullptr;
}

QRect shownFrameInWindow(const QWidget* widget) {
    QRect shown = frameInWindow(widget);
    // Each container cuts the frame further: 0,180 100x40 inside a viewport at 0,0 100x200 leaves
    // 0,180 100x20. A widget scrolled wholly out of view ends up with an empty rectangle.
    for (const QWidget* around = widget->parentWidget(); around && !around->isWindow(); around = around->parentWidget())
        shown &= frameInWindow(around);
    return shown;
}

void clickAsAUser(QWidget* widget, std::optional<QPoint> point) {
    settle();
    QWidget* window = widget->window();
    // The event goes to the native window, which takes window coordinates, and not to the widget.
    // Whatever lies on top at that point gets the click, as it would for a user.
    const QPoint at = widget->mapTo(window, point.value_or(widget->rect().center()));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    settle();
}

QString describe(const QWidget* widget) {
    if (!widget)
        return "none";
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
}

std::string printed(const QRect& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

} // namespace kestrelon::test
