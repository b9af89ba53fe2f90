#include "platform/host/HostHooks.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"

#include <QApplication>
#include <QInputMethod>
#include <QMouseEvent>

#include <cstdint>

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

namespace {

constexpr std::uint64_t bitOf(QEvent::Type type) {
    return std::uint64_t{1} << type;
}

// The kinds below 64 that the filter looks at.
constexpr std::uint64_t watchedLowKinds = bitOf(QEvent::MouseButtonPress) | bitOf(QEvent::MouseButtonDblClick) |
                                          bitOf(QEvent::MouseMove) | bitOf(QEvent::MouseButtonRelease) |
                                          bitOf(QEvent::Resize) | bitOf(QEvent::WindowActivate) |
                                          bitOf(QEvent::PaletteChange) | bitOf(QEvent::Show) | bitOf(QEvent::Hide) |
                                          bitOf(QEvent::ShowToParent) | bitOf(QEvent::HideToParent);

// Every event of the application passes through the filter, thousands of them whenever the host lays out and paints,
// between which the host's own work pushes the filter out of the processor's caches. The test for the kinds that it
// leaves alone is kept to a few instructions, with no table to read.
bool isWatched(QEvent::Type type) {
    if (type < 64)
        return ((watchedLowKinds >> type) & 1) != 0;
    return type == QEvent::LayoutRequest || type == QEvent::WindowStateChange || type == QEvent::ZOrderChange ||
           type == QEvent::ContentsRectChange;
}

} // namespace

bool HostHooks::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(event->type()))
        handleEvent(watched, *event);
    return false;
}

void HostHooks::handleEvent(QObject* watched, QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType())
            taps.handle(static_cast<QWidget*>(watched), static_cast<QMouseEvent&>(event));
        break;
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::PaletteChange:
    case QEvent::ContentsRectChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            handleWindowEvent(static_cast<QWidget*>(watched), event);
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
            handleWindowEvent(widget, event);
        else
            handleSubviewEvent(widget, event);
        break;
    default:
        break;
    }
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
