#include "ui/tree/KeyBarrier.h"

#include "platform/host/Overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kestrelon::ui {

KeyBarrier::KeyBarrier(QWidget& view) : view_(view) {
    qApp->installEventFilter(this);
}

// Releases pass, for the host may have seen the press. So does the shortcut that quits the app.
bool KeyBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || !view_.isVisible() || receiver->window() != view_.window() || !isBehind(receiver) ||
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Quit))
        return false;
    event->accept();
    if (isBehind(receiver->window()->focusWidget()))
        view_.setFocus(Qt::OtherFocusReason);
    return true;
}

bool KeyBarrier::isBehind(const QWidget* widget) const {
    return !view_.isAncestorOf(widget) && !isInOverlay(widget);
}

} // namespace kestrelon::ui
