#include "platform/host/HostHooks.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"

#include <QApplication>
#include <QInputMethod>
#include <QMouseEvent>

namespace kestrelon {

HostHooks& HostHooks::shared() {
    static auto& hooks = *new HostHooks;
    if (!hooks.application_)
        hooks.install();
    return hooks;
}

void HostHooks::install() {
    application_ = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application_)
        return;
    application_->installEventFilter(this);
    for (const auto signal : {&QInputMethod::keyboardRectangleChanged, &QInputMethod::visibleChanged})
        connect(QGuiApplication::inputMethod(), signal, this, [this] { scenes.scheduleCheck(); });
    windows.adoptVisibleWindows();
    scenes.start();
}

// Every event of the application passes through here, so all but a few kinds leave at the first test.
bool HostHooks::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType())
            taps.handle(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::PaletteChange:
    case QEvent::ContentsRectChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            handleWindowEvent(static_cast<QWidget*>(watched), *event);
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ZOrderChange:
    case QEvent::LayoutRequest:
        if (!watched->isWidgetType())
            break;
        if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow())
            handleWindowEvent(widget, *event);
        else
            handleSubviewEvent(widget, *event);
        break;
    default:
        break;
    }
    return false;
}

void HostHooks::handleWindowEvent(QWidget* window, const QEvent& event) {
    if (event.type() == QEvent::Show)
        windows.noteShown(window);
    if (!windows.contains(window))
        return;
    if (event.type() == QEvent::WindowActivate)
        windows.noteActivated(window);
    pages.handle(window, event);
    if (event.type() != QEvent::LayoutRequest)
        scenes.scheduleCheck();
}

void HostHooks::handleSubviewEvent(QWidget* view, const QEvent& event) {
    if (isMarkedAsOverlay(view))
        return;
    const bool mayCoverOverlay = event.type() == QEvent::Show || event.type() == QEvent::ZOrderChange;
    if (mayCoverOverlay && view->parentWidget()->isWindow())
        PassThroughView::raiseAll(view->parentWidget());
    pages.handle(view, event);
}

} // namespace kestrelon
