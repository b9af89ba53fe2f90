/*
 * Keeps one list of all living layers and, in each layer, a back-to-front list of subviews whose
 * Qt parent is either the layer or the host's window. stage() decides which of the two applies,
 * and setVisible() moves the subviews when that answer changes. Insertions, reordering and
 * visibility changes end in raiseAll(), which flattens the window's layers into one list and
 * raises it only if Qt's order differs. Sizes enter through the event filter on the window and run
 * down the nested layers by way of fit().
 */
#include "platform/host/PassThroughView.h"

#include "platform/MainQueue.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Overlay.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"

#include <QCoreApplication>

namespace kestrelon {
namespace {

// All layers alive, the attached ones in the order of their attachment.
QList<PassThroughView*>& layers() {
    // Never deleted, so a layer that is destroyed late in the program's exit can still take itself
    // off the list.
    static auto& list = *new QList<PassThroughView*>;
    return list;
}

void announce(WindowEvent event, QWidget* layer) {
    MainQueue::post([event, layer = QPointer(layer)] { hostEvents().windowChanged.notify(event, layer); });
}

// Compares from the front, since Qt keeps children in stacking order. For widgets {a, b}, the
// children {host, a, layer, b} pass because the layer is no subview and is skipped, while {a,
// host, b} fail at the host's widget.
bool areFrontmost(const QWidgetList& widgets, const QWidget* window) {
    auto expected = widgets.rbegin();
    const QObjectList& children = window->children();
    for (auto child = children.rbegin(); child != children.rend() && expected != widgets.rend(); ++child) {
        if (*child == *expected)
            ++expected;
        else if (isSubview(*child) || widgets.contains(*child))
            return false;
    }
    return true;
}

} // namespace

PassThroughView::PassThroughView() {
    markAsOverlay(this);
    setUserInteractionEnabled(this, false);
    // Or a host's style sheet for all widgets would give the layer a background.
    setAttribute(Qt::WA_NoSystemBackground);
    resize(mainScreenBounds().size());
    layers().append(this);
    removeFromSuperview(this);
}

PassThroughView::~PassThroughView() {
    layers().removeOne(this);
    disconnect(windowDestruction_);
    for (const Subview& subview : std::exchange(subviews_, {})) {
        // Those on stage are children of the host's window, which may be deleting them all.
        if (subview.view && subview.view->parentWidget() != this) {
            // Hidden at once, because deleteLater() waits for the event loop.
            subview.view->hide();
            subview.view->deleteLater();
        }
    }
}

void PassThroughView::attachTo(QWidget* window, OverlayLevel level) {
    if (window == window_ && level == level_)
        return;
    // Comes before window_ changes, since release() needs the old window to take the event filter
    // off it.
    detach();
    window_ = window;
    level_ = level;
    // The end of the list means in front of earlier layers of the same level.
    layers().removeOne(this);
    layers().append(this);
    window->installEventFilter(this);
    // A widget announces its end before it deletes its children, which is the last moment to leave.
    windowDestruction_ = connect(window, &QObject::destroyed, this, &PassThroughView::detach);
    kestrelon::addSubview(window, this);
    fit(window->size());
    announce(WindowEvent::didBecomeVisible, this);
}

void PassThroughView::detach() {
    removeFromSuperview(this);
}

void PassThroughView::addSubview(QWidget* view, Sizing sizing) {
    insertSubviewBelow(view, nullptr, sizing);
}

void PassThroughView::insertSubviewBelow(QWidget* view, const QWidget* sibling, Sizing sizing) {
    // A view already in this layer gives up only its list entry and keeps its parent, so
    // reordering does not take it out of the window.
    if (containing(view) == this)
        release(view);
    else
        removeFromSuperview(view);
    markAsOverlay(view);
    // Must precede the search below: a null sibling means the front, but the search would stop at
    // the entry of a deleted view, whose pointer is null too.
    subviews_.removeIf([](const Subview& subview) { return !subview.view; });

    auto* layer = qobject_cast<PassThroughView*>(view);
    const Subview subview{view, layer ? Sizing::fillsLayer : sizing};
    subviews_.insert(std::ranges::find(subviews_, sibling, &Subview::widget), subview);
    fit(subview);
    if (view->parentWidget() != stage())
        kestrelon::addSubview(stage(), view);
    raiseAll(parentWidget());
}

void PassThroughView::bringSubviewToFront(QWidget* view) {
    const auto found = std::ranges::find(subviews_, view, &Subview::widget);
    if (found == subviews_.end())
        return;
    // Moving a to the front of [a, b, c] gives [b, c, a]; the others keep their order.
    std::rotate(found, found + 1, subviews_.end());
    raiseAll(parentWidget());
}

QWidgetList PassThroughView::subviews() const {
    QWidgetList views;
    for (const Subview& subview : subviews_)
        if (subview.view)
            views.append(subview.view);
    return views;
}

QWidget* PassThroughView::hitTest(QPoint point) const {
    QWidgetList widgets;
    appendWidgetsOnStage(widgets);
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget)
        if (QWidget* hit = kestrelon::hitTest(*widget, point - (*widget)->pos()))
            return hit;
    return nullptr;
}

// Every change of parent ends here too, so this is the one place where subviews go on and off the stage.
void PassThroughView::setVisible(bool isVisible) {
    QWidget::setVisible(isVisible);
    // Iterates over a copy, as a change of parent can run code that alters the list; containing()
    // then skips views that have left.
    for (const Subview& subview : QList(subviews_))
        if (subview.view && containing(subview.view) == this && subview.view->parentWidget() != stage())
            kestrelon::addSubview(stage(), subview.view);
    raiseAll(parentWidget());
}

PassThroughView* PassThroughView::containing(const QWidget* view) {
    if (!isMarkedAsOverlay(view))
        return nullptr;
    for (PassThroughView* layer : std::as_const(layers()))
        if (std::ranges::count(layer->subviews_, view, &Subview::widget))
            return layer;
    return nullptr;
}

void PassThroughView::release(QWidget* view) {
    if (PassThroughView* layer = containing(view))
        layer->subviews_.removeIf([&](const Subview& subview) { return subview.view == view; });
    if (auto* layer = qobject_cast<PassThroughView*>(view); layer && layer->window_) {
        disconnect(layer->windowDestruction_);
        std::exchange(layer->window_, nullptr)->removeEventFilter(layer);
        announce(WindowEvent::didBecomeHidden, layer);
    }
}

QList<PassThroughView*> PassThroughView::attachedTo(const QWidget* window) {
    QList<PassThroughView*> attached;
    for (PassThroughView* layer : std::as_const(layers()))
        if (window && layer->window_ == window)
            attached.append(layer);
    // Has to be stable: layers attached as nudges, toast, nudges come out as toast, then both
    // nudges in their order of attachment.
    std::ranges::stable_sort(attached, {}, &PassThroughView::level_);
    return attached;
}

void PassThroughView::raiseAll(const QWidget* window) {
    QWidgetList widgets;
    for (const PassThroughView* layer : attachedTo(window))
        layer->appendWidgetsOnStage(widgets);
    if (widgets.isEmpty() || areFrontmost(widgets, window))
        return;
    // Back to front, so that the last one raised ends on top.
    for (QWidget* widget : widgets)
        widget->raise();
}

bool PassThroughView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == window_)
        fit(window_->size());
    return false;
}

// Subviews that are off the stage change windows along with the layer, which Qt does not tell them.
void PassThroughView::changeEvent(QEvent* event) {
    if (event->type() != QEvent::ParentChange)
        return;
    for (const Subview& subview : QList(subviews_))
        if (subview.view && subview.view->parentWidget() == this)
            QCoreApplication::sendEvent(subview.view, event);
}

// The parent that the subviews need now: the host's window while the layer shows in one, else the layer itself.
QWidget* PassThroughView::stage() {
    const PassThroughView* outermost = this;
    while (const PassThroughView* outer = containing(outermost))
        outermost = outer;
    // The parent test carries hiding inwards: a hidden outer layer takes a nested one back as its
    // child, whose parent is then no longer the window, so its own subviews leave the stage too.
    const bool showsInWindow = !isHidden() && outermost->window_ && parentWidget() == outermost->window_;
    return showsInWindow ? parentWidget() : this;
}

void PassThroughView::fit(QSize size) {
    if (size == this->size())
        return;
    resize(size);
    // Resizing a subview can run handlers that delete this layer.
    const QPointer self(this);
    for (const Subview& subview : QList(subviews_))
        if (self && subview.view)
            fit(subview);
    if (self)
        resized.notify();
}

void PassThroughView::fit(const Subview& subview) {
    // A nested layer goes through the other fit(), so that it passes the size on to its own
    // subviews and reports it.
    if (auto* layer = qobject_cast<PassThroughView*>(subview.view))
        layer->fit(size());
    else if (subview.sizing == Sizing::fillsLayer)
        subview.view->setGeometry(rect());
}

void PassThroughView::appendWidgetsOnStage(QWidgetList& widgets) const {
    for (QWidget* view : subviews()) {
        if (view->parentWidget() != parentWidget())
            continue;
        // A nested layer is replaced by its contents at its own position: [a, layer of b and c, d]
        // gives a, b, c, d.
        if (const auto* layer = qobject_cast<PassThroughView*>(view))
            layer->appendWidgetsOnStage(widgets);
        else
            widgets.append(view);
    }
}

} // namespace kestrelon
