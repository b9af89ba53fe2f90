#include "platform/host/WheelRouting.h"

#include "platform/host/Overlay.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <QWidget>

namespace kestrelon {
namespace {

// While this delivers a wheel itself, the events that it sends pass the filter untouched.
bool isDelivering = false;

// The widget below the overlay that took the start of a scrolling gesture of a touchpad, which gets the rest of it
// wherever the pointer goes, as Qt keeps a gesture with the widget that took its start.
QPointer<QWidget>& gestureWidget() {
    static auto& widget = *new QPointer<QWidget>;
    return widget;
}

// Sends the wheel to the widget, at this point of it, and on to its ancestors while they ignore it, as Qt passes on a
// wheel: it stops at a widget that accepts it, at a window and at a widget that lets no mouse event through to its
// parent.
QWidget* deliver(QWidget* receiver, QPointF position, const QWheelEvent& wheel, bool propagates = true) {
    for (QPointer<QWidget> widget = receiver; widget;) {
        QWheelEvent event(position, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                          wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        event.setTimestamp(wheel.timestamp());
        // It arrives accepted, and a widget that does not use it ignores it, as the default handler does.
        if (QCoreApplication::sendEvent(widget, &event) && event.isAccepted())
            return widget;
        if (!propagates || !widget || widget->isWindow() || widget->testAttribute(Qt::WA_NoMousePropagation))
            return nullptr;
        position += widget->pos();
        widget = widget->parentWidget();
    }
    return nullptr;
}

// The outermost widget marked as overlay that holds the view, or null for a widget of the host's.
QWidget* outermostOverlay(QWidget* view) {
    QWidget* outermost = nullptr;
    for (; view && !view->isWindow(); view = view->parentWidget())
        if (isMarkedAsOverlay(view))
            outermost = view;
    return outermost;
}

// The deepest widget at the point that Qt would choose to receive the mouse, passing over the widgets given and all in
// them; null where the parent itself is the one.
QWidget* widgetAt(const QWidget* parent, QPoint point, const QWidgetList& passedOver) {
    const QObjectList& children = parent->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(*child);
        if (widget->isWindow() || !widget->isVisible() || widget->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            !widget->geometry().contains(point) || passedOver.contains(widget))
            continue;
        const QPoint inWidget = point - widget->pos();
        if (const QRegion mask = widget->mask(); !mask.isEmpty() && !mask.contains(inWidget))
            continue;
        QWidget* deeper = widgetAt(widget, inWidget, passedOver);
        return deeper ? deeper : widget;
    }
    return nullptr;
}

} // namespace

bool routeWheel(QWidget* receiver, QWheelEvent& event) {
    // Qt passes on only the wheels of the window system; one that the host or a test sends stays where it was sent.
    if (isDelivering || !event.spontaneous() || !isInOverlay(receiver))
        return false;
    const QScopedValueRollback delivering(isDelivering, true);
    event.accept();
    const Qt::ScrollPhase phase = event.phase();
    QPointer<QWidget>& gesture = gestureWidget();
    if (gesture && phase != Qt::NoScrollPhase && phase != Qt::ScrollBegin) {
        const QPointer<QWidget> widget = gesture;
        if (phase == Qt::ScrollEnd)
            gesture = nullptr;
        deliver(widget, widget->mapFromGlobal(event.globalPosition()), event, false);
        return true;
    }
    gesture = nullptr;
    const QPointer<QWidget> window = receiver->window();
    const QPointF inWindow = receiver->mapTo(window, event.position());
    QWidgetList passedOver;
    QPointer<QWidget> widget = receiver;
    QPointF position = event.position();
    QWidget* taker = nullptr;
    while (widget && !(taker = deliver(widget, position, event))) {
        // Nothing of this nudge used the wheel, so it goes to what lies below the nudge.
        QWidget* nudge = outermostOverlay(widget);
        if (!nudge || !window)
            break;
        passedOver.append(nudge);
        QWidget* below = widgetAt(window, inWindow.toPoint(), passedOver);
        widget = below ? below : window.data();
        position = widget->mapFrom(window, inWindow);
    }
    // A gesture that a nudge takes stays with it by Qt's own rule, for the nudge's widget is the one that Qt sent it
    // to.
    if (phase == Qt::ScrollBegin && taker && !isInOverlay(taker))
        gesture = taker;
    // Delivered as Qt would have: it goes no further, whether or not anyone used it.
    return true;
}

} // namespace kestrelon
