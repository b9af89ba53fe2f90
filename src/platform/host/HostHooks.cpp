#include "platform/host/HostHooks.h"

#include "platform/MainQueue.h"
#include "platform/host/ChildOrder.h"
#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/WheelRouting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QSplitter>
#include <QWheelEvent>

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
    ChildOrder::start();
    for (const auto signal : {&QInputMethod::keyboardRectangleChanged, &QInputMethod::visibleChanged})
        connect(QGuiApplication::inputMethod(), signal, this, [this] { scenes.scheduleCheck(); });
    windows.adoptVisibleWindows();
    scenes.start();
}

namespace {

// A set of event kinds known when compiling, tested without a table: a bit of a constant below 64, comparisons above.
template <QEvent::Type... kinds>
struct EventKinds {
    static constexpr std::uint64_t lowBits = ((kinds < 64 ? std::uint64_t{1} << kinds : 0) | ...);

    static bool hasHigh(QEvent::Type type) { return ((kinds >= 64 && type == kinds) || ...); }
    static bool has(QEvent::Type type) { return type < 64 ? ((lowBits >> type) & 1) != 0 : hasHigh(type); }
};

// What makes a tap; what matters of windows only; what matters of windows and of the views in them; what moves a view
// within its parent; what changes the order of a widget's children.
using TapKinds =
    EventKinds<QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::MouseButtonRelease>;
using WindowKinds = EventKinds<QEvent::Resize, QEvent::WindowActivate, QEvent::WindowStateChange, QEvent::PaletteChange,
                               QEvent::ContentsRectChange>;
using ViewKinds = EventKinds<QEvent::Show, QEvent::Hide, QEvent::ShowToParent, QEvent::HideToParent,
                             QEvent::ZOrderChange, QEvent::LayoutRequest>;
using GeometryKinds = EventKinds<QEvent::Move, QEvent::Resize>;
using ChildKinds = EventKinds<QEvent::ChildAdded, QEvent::ChildRemoved>;
using WheelKinds = EventKinds<QEvent::Wheel>;

// How long a frame of the display lasts.
constexpr Seconds frameInterval = 16ms;

// Every event of the application passes through the filter, thousands of them whenever the host lays out and paints,
// between which the host's own work pushes the filter out of the processor's caches. The test for the kinds that it
// leaves alone is kept to a few instructions, with no table to read.
bool isWatched(QEvent::Type type) {
    constexpr std::uint64_t lowBits = TapKinds::lowBits | WindowKinds::lowBits | ViewKinds::lowBits |
                                      GeometryKinds::lowBits | ChildKinds::lowBits | WheelKinds::lowBits;
    if (type < 64)
        return ((lowBits >> type) & 1) != 0;
    return TapKinds::hasHigh(type) || WindowKinds::hasHigh(type) || ViewKinds::hasHigh(type) ||
           GeometryKinds::hasHigh(type) || ChildKinds::hasHigh(type);
}

// Whether the view's place or size decides what of its content shows: it is a splitter, or a scroll view's viewport.
bool isContentContainer(const QWidget* view) {
    if (qobject_cast<const QSplitter*>(view))
        return true;
    const auto* scrollView = qobject_cast<const QAbstractScrollArea*>(view->parentWidget());
    return scrollView && scrollView->viewport() == view;
}

// The container in which this event of the view changes what shows: a splitter sets the geometry of its panes, whether
// the user drags a handle or the host sets the sizes, and scrolling moves the widgets in a viewport. A scrolled
// widget that only changes its size is laid out, which is no scrolling.
const QWidget* containerMovedIn(const QWidget* view, QEvent::Type type) {
    const QWidget* parent = view->parentWidget();
    if (!parent || parent->isWindow() || !isContentContainer(parent))
        return nullptr;
    return type == QEvent::Move || qobject_cast<const QSplitter*>(parent) ? parent : nullptr;
}

} // namespace

bool HostHooks::eventFilter(QObject* watched, QEvent* event) {
    if (!isWatched(event->type()))
        return false;
    // The one event that the filter may take: a wheel over the overlay, which it has delivered itself.
    if (event->type() == QEvent::Wheel)
        return watched->isWidgetType() && routeWheel(static_cast<QWidget*>(watched), *static_cast<QWheelEvent*>(event));
    handleEvent(watched, *event);
    return false;
}

void HostHooks::handleEvent(QObject* watched, QEvent& event) {
    if (!watched->isWidgetType())
        return;
    auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event.type();
    if (ChildKinds::has(type)) {
        const QObject* child = static_cast<const QChildEvent&>(event).child();
        return type == QEvent::ChildAdded ? ChildOrder::noteAdded(widget, child)
                                          : ChildOrder::noteRemoved(widget, child);
    }
    if (TapKinds::has(type))
        taps.handle(widget, static_cast<QMouseEvent&>(event));
    else if (widget->isWindow())
        handleWindowEvent(widget, event);
    else if (ViewKinds::has(type))
        handleSubviewEvent(widget, event);
    else if (GeometryKinds::has(type))
        handleSubviewGeometry(widget, type);
}

void HostHooks::handleWindowEvent(QWidget* window, const QEvent& event) {
    if (event.type() == QEvent::Show && !windows.contains(window)) {
        ChildOrder::noteFirstShown(window);
        windows.noteShown(window);
    }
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
    if (event.type() == QEvent::ZOrderChange && !windows.contains(view->window()))
        ChildOrder::noteRestacked(view->parentWidget());
    if (view->parentWidget()->isWindow()) {
        // A widget that the host raises must be the top one when its own handler runs, for Qt reads that: a tabbed
        // dock selects its tab only then. So the overlay goes back on top once the host's event is over.
        if (event.type() == QEvent::ZOrderChange)
            raiseOverlayAfterwards(view->parentWidget());
        else if (event.type() == QEvent::Show)
            PassThroughView::raiseAll(view->parentWidget());
    }
    pages.handle(view, event);
}

// However often the host restacks in one turn of the event loop, each window's overlay is raised once after it.
void HostHooks::raiseOverlayAfterwards(QWidget* window) {
    if (windowsToRaise_.contains(window))
        return;
    if (windowsToRaise_.isEmpty())
        MainQueue::post([this] {
            for (const QPointer<QWidget>& raised : std::exchange(windowsToRaise_, {}))
                PassThroughView::raiseAll(raised);
        });
    windowsToRaise_.append(window);
}

// A container that is resized itself moves its content as its parent's layout asks, and layouts are reported once they
// have come to rest; so its content's moves in the same turn of the event loop are not the user's.
void HostHooks::handleSubviewGeometry(const QWidget* view, QEvent::Type type) {
    if (isContentMoveDue_ || !events.contentDidMove.hasObservers())
        return;
    if (type == QEvent::Resize && isContentContainer(view)) {
        if (resizedContainers_.isEmpty())
            MainQueue::post([this] { resizedContainers_.clear(); });
        resizedContainers_.append(view);
    }
    const QWidget* container = containerMovedIn(view, type);
    if (!container || resizedContainers_.contains(container) || isMarkedAsOverlay(view))
        return;
    isContentMoveDue_ = true;
    contentMoveReport_ = MainQueue::after(frameInterval, [this] {
        isContentMoveDue_ = false;
        events.contentDidMove.notify();
    });
}

} // namespace kestrelon
