#include "platform/host/Focus.h"

#include "platform/host/Controls.h"
#include "platform/host/HostHooks.h"
#include "platform/host/Overlay.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"

#include <QApplication>
#include <QInputMethod>
#include <QWindow>

namespace kestrelon {
namespace {

QRect simulatedKeyboardFrame;

} // namespace

QWidget* firstResponder(const QWidget* view) {
    QWidget* focused = QApplication::focusWidget();
    return isDescendant(focused, view) ? focused : nullptr;
}

// Our views: the overlay's, and those that we put into the host's layouts, which all host declarative content.
bool isOurs(const QWidget* view) {
    for (; view; view = view->isWindow() ? nullptr : view->parentWidget())
        if (isMarkedAsOverlay(view) || isMarkedAsHostingRoot(view))
            return true;
    return false;
}

void resignFirstResponder() {
    if (QWidget* focused = QApplication::focusWidget(); isInsideTextInput(focused) && isOurs(focused))
        focused->clearFocus();
    QGuiApplication::inputMethod()->hide();
}

bool isTextInput(const QWidget* view) {
    const ViewKind kind = viewKind(view);
    const QLatin1String name = typeName(view);
    return kind == ViewKind::textField || kind == ViewKind::textView || name.contains(QLatin1String("TextField")) ||
           name.contains(QLatin1String("TextEditor"));
}

bool isInsideTextInput(const QWidget* view) {
    for (; view; view = superview(view))
        if (isTextInput(view))
            return true;
    return false;
}

QWidget* firstTextInput(QWidget* view) {
    if (isTextInput(view))
        return view;
    for (QWidget* subview : subviews(view))
        if (QWidget* input = firstTextInput(subview))
            return input;
    return nullptr;
}

QRect keyboardFrame() {
    const QWindow* window = QGuiApplication::focusWindow();
    if (!simulatedKeyboardFrame.isEmpty() || !window || !QGuiApplication::inputMethod()->isVisible())
        return simulatedKeyboardFrame;
    return QGuiApplication::inputMethod()->keyboardRectangle().toRect().translated(window->mapToGlobal(QPoint()));
}

QRect keyboardFrameIn(const QWidget* window) {
    return keyboardFrame().translated(window->mapFromGlobal(QPoint())) & window->rect();
}

void simulateKeyboardFrame(const QRect& globalFrame) {
    SceneObserver& scenes = HostHooks::shared().scenes;
    simulatedKeyboardFrame = globalFrame.isEmpty() ? QRect() : globalFrame;
    scenes.scheduleCheck();
}

} // namespace kestrelon
