/*
 * Keeps a real child widget of the host in step with the place, visibility and enabled state of
 * its node. An update only marks the node; once geometry is known, the widget is made if need be,
 * then placed, then configured. Unmounting gives up the focus and deletes the widget later. The
 * embedded kind gets its widget from the caller's factory.
 */
#include "ui/elements/WidgetNode.h"

#include "ui/HostingView.h"
#include "ui/WidgetView.h"

#include <QEvent>

namespace kestrelon {

namespace ui {

class WidgetNode::StyleWatcher final : public QObject {
public:
    explicit StyleWatcher(WidgetNode& node) : node_(node) {}

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StyleChange && watched == node_.widget_) {
            node_.styleDidChange(*node_.widget_);
            node_.placeWidget();
        }
        // The event is not consumed, since the widget still has to handle its style change itself.
        return false;
    }

    WidgetNode& node_;
};

void WidgetNode::setNeedsConfiguration() {
    if (environment().isMeasuring())
        return;
    needsConfiguration_ = true;
    followGeometry();
}

void WidgetNode::geometryDidChange() {
    // The flag is set before the call, so a `makeWidget` that returns null is not asked again.
    if (!std::exchange(hasMadeWidget_, true)) {
        widget_ = makeWidget(host());
        // Placement is in the host's coordinates, so a widget that was made without this parent is
        // moved into the host.
        if (widget_ && widget_->parentWidget() != host())
            widget_->setParent(host());
        if (widget_) {
            styleWatcher_ = std::make_unique<StyleWatcher>(*this);
            widget_->installEventFilter(styleWatcher_.get());
        }
    }
    if (!widget_)
        return;
    placeWidget();
    // Cleared before the call, so that a request made during `configure` stays for the next pass.
    if (std::exchange(needsConfiguration_, false))
        configure(*widget_);
}

void WidgetNode::placeWidget() {
    const QRect geometry = mapToHost(frame()).toRect();
    // In the widget's own coordinates, as a mask needs: a widget at (10, 100) whose visible part
    // starts at (10, 120) is masked from (0, 20).
    const QRect visible = visiblePart(frame()).toRect().translated(-geometry.topLeft());
    widget_->setGeometry(geometry);
    // A widget that is scrolled out of sight is masked, not hidden, which would cost it the focus. An empty mask
    // means none, so that one lies outside the widget.
    const QRegion mask = visible.contains(widget_->rect()) ? QRegion()
                         : visible.isEmpty()               ? QRect(-2, -2, 1, 1)
                                                           : visible;
    if (mask != widget_->mask())
        widget_->setMask(mask);

    const bool isVisible = isShown();
    // Comes before disabling and hiding, because Qt moves the focus on by itself when the focused
    // widget is disabled or hidden.
    if (!isVisible || !isEnabled())
        releaseFocus();
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !receivesInput());
    widget_->setEnabled(isEnabled());
    if (widget_->isHidden() == isVisible)
        widget_->setVisible(isVisible);
}

void WidgetNode::releaseFocus() {
    // Also true when the widget itself has the focus, and false when the window has no focus
    // widget.
    if (host() && widget_->isAncestorOf(widget_->window()->focusWidget()))
        host()->setFocus(Qt::OtherFocusReason);
}

// The widget may be in the middle of one of its own events. When the host is going, Qt deletes it with its children.
void WidgetNode::willUnmount() {
    if (!widget_ || !host())
        return;
    releaseFocus();
    widget_->hide();
    std::exchange(widget_, nullptr)->deleteLater();
}

void WidgetNode::describe(AccessibilityElements& elements) {
    elements.push_back(element(AccessibilityRole::group, widget_ ? widget_->accessibleName() : QString()));
    elements.back().widget = widget_;
}

} // namespace ui

namespace {

class EmbeddedWidgetNode final : public ui::WidgetNode {
public:
    using Props = WidgetFactory;

    void update(const WidgetFactory& make) {
        // Once a widget has been made, a new factory is kept but not called.
        make_ = make;
        setNeedsConfiguration();
    }

private:
    QWidget* makeWidget(QWidget* parent) override { return make_(parent); }

    WidgetFactory make_;
};

} // namespace

View WidgetView(WidgetFactory make) {
    return makeView<EmbeddedWidgetNode>(std::move(make));
}

} // namespace kestrelon
