/*
 * Connects a widget to its view tree: `event` turns what Qt sends into focus, pointer and key
 * calls on the tree, while painting, sizes and accessibility are answered from it. Input goes
 * through `routePointer` and `routeKey`, which refresh the tree first and then act on it. A
 * callback of the view may delete the widget, so both hold their own reference to the tree and use
 * that one from then on. The destructor detaches the tree, and `host()` is what tells the
 * remaining code whether the widget is still there.
 */
#include "ui/HostingView.h"

#include "platform/host/HostEvents.h"
#include "platform/host/ViewController.h"
#include "ui/tree/AccessibleHost.h"
#include "ui/tree/FocusHistory.h"
#include "ui/tree/KeyBarrier.h"
#include "ui/tree/ViewTree.h"

#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

namespace kestrelon {

namespace {

// An infinite offer asks for the ideal length, as an absent one does.
std::optional<double> inset(std::optional<double> offer, int margins) {
    // Margins wider than the offer leave 0, not a negative length: an offer of 10 with margins of
    // 16 becomes 0.
    return offer && std::isfinite(*offer) ? std::optional(std::max(0.0, *offer - margins)) : std::nullopt;
}

// Qt counts a turn away from the user as positive, so the sign is flipped. A usual wheel notch of
// 120 eighths of a degree gives -60 pixels; a device that reports pixels is followed exactly.
double scrollDistance(const QWheelEvent& event) {
    constexpr double pixelsPerEighthOfDegree = 0.5;
    return event.pixelDelta().isNull() ? -event.angleDelta().y() * pixelsPerEighthOfDegree : -event.pixelDelta().y();
}

} // namespace

HostingView::HostingView(const View& root, QWidget* parent)
    : QWidget(parent), tree_(std::make_shared<ui::ViewTree>(*this)) {
    ui::installAccessibility();
    markAsHostingRoot(this);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    screenChanges_ = hostEvents().screenDidChange.connect([this](QWidget*) { followScreenTraits(); });
    // Comes before the root view, so that the tree already has its traits and direction when the
    // first view is set.
    followScreenTraits();
    setRootView(root);
}

// The tree can outlive the widget, because the routing functions hold it during a callback.
HostingView::~HostingView() {
    tree_->detach();
}

void HostingView::setRootView(const View& root) {
    tree_->root()->setView(root);
}

// The margins are taken off the offer and added to the answer: with 8 on either side, a width of
// 100 offers the view 84, and an answer of 60 is returned as 76.
QSizeF HostingView::sizeThatFits(const Proposal& proposal) const {
    const QSize margins = QSize(0, 0).grownBy(contentsMargins());
    return tree_->sizeThatFits({inset(proposal.width, margins.width()), inset(proposal.height, margins.height())}) +
           margins;
}

void HostingView::layoutIfNeeded() {
    tree_->flush();
}

AccessibilityElements HostingView::accessibilityElements() const {
    tree_->refresh();
    return tree_->elements();
}

void HostingView::setSafeAreaInsets(const QMarginsF& insets) {
    tree_->root()->setSafeAreaInsets(insets);
}

// The old focus has to be remembered before `setFocus` replaces it. A focus that is already on a
// child stays there, and a hidden view takes none.
void HostingView::trapFocus() {
    keyBarrier_ = std::make_unique<ui::KeyBarrier>(*this);
    ui::rememberFocus(*window());
    if (!isHidden() && !isAncestorOf(window()->focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

// Rounded up, since a widget has whole pixels and rounding 100.2 down would cut the content.
QSize HostingView::sizeHint() const {
    const QSizeF size = sizeThatFits({});
    return {qCeil(size.width()), qCeil(size.height())};
}

bool HostingView::hasHeightForWidth() const {
    return true;
}

int HostingView::heightForWidth(int width) const {
    return qCeil(sizeThatFits({.width = width}).height());
}

// Runs for a change of any screen as well as for the widget's own events, and reads everything
// anew, so it needs no knowledge of what changed.
void HostingView::followScreenTraits() {
    tree_->root()->setTraits(screenTraits(this));
    tree_->root()->setLayoutDirection(layoutDirection());
}

bool HostingView::event(QEvent* event) {
    // Qt sends events while the widget is being made, and from the callbacks of its destruction.
    if (!tree_ || !tree_->host())
        return QWidget::event(event);
    switch (event->type()) {
    // The focus is noted before the refresh, then showing is handled like any other change of
    // geometry.
    case QEvent::Show:
        ui::rememberFocus(*window());
        [[fallthrough]];
    case QEvent::Resize:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        followScreenTraits();
        tree_->refresh();
        break;
    case QEvent::Hide:
        tree_->pointer().cancel();
        // A window that is minimised or closed keeps its focus for when it returns.
        if (!event->spontaneous() && window()->isVisible())
            ui::giveFocusBack(*this);
        break;
    case QEvent::Leave:
        tree_->pointer().leave();
        break;
    // Only Tab and Backtab move the focus on to an item inside. After a click or a `setFocus` for
    // another reason, the tree's focus is left as it is.
    case QEvent::FocusIn:
        if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            tree_->focus().enter(reason == Qt::TabFocusReason);
        return true;
    case QEvent::FocusOut:
        // When merely the window is deactivated, this is still the window's focus widget, and the
        // focused item is kept for its return.
        if (window()->focusWidget() != this)
            tree_->focus().clear();
        return true;
    case QEvent::ShortcutOverride:
        // Accepting keeps a shortcut of the host app from taking the key.
        event->setAccepted(takesKey(static_cast<QKeyEvent*>(event)->key()));
        return event->isAccepted();
    case QEvent::KeyPress:
        if (routeKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        // A disabled widget leaves pointer events to QWidget.
        if (isEnabled() && routePointer(*event))
            return true;
    }
    return QWidget::event(event);
}

// Once this has returned true, the widget may be gone.
bool HostingView::routePointer(QEvent& event) {
    if (!event.isSinglePointEvent())
        return false;
    const auto& pointerEvent = static_cast<const QSinglePointEvent&>(event);
    const QPointF point = pointerEvent.position();
    const bool isLeftButton = pointerEvent.button() == Qt::LeftButton;
    // Keeps the tree alive if a callback deletes the widget. No member may be used below this
    // line.
    const auto tree = tree_;
    tree->refresh();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as a press too. Any
    // button clears the focus, but only the left one presses.
    case QEvent::MouseButtonDblClick:
        tree->focus().clear();
        if (isLeftButton)
            tree->pointer().press(point);
        return true;
    case QEvent::MouseMove:
        // A move without the left button means that no press is under way any more. Cancelling may
        // delete the widget, hence the check of the host before moving on.
        if (!pointerEvent.buttons().testFlag(Qt::LeftButton))
            tree->pointer().cancel();
        if (tree->host())
            tree->pointer().move(point);
        return true;
    case QEvent::MouseButtonRelease:
        if (isLeftButton)
            tree->pointer().release(point);
        return true;
    // On false the event goes on to QWidget, which ignores it, so that a scrolling parent can take
    // it.
    case QEvent::Wheel:
        return tree->pointer().scroll(point, scrollDistance(static_cast<const QWheelEvent&>(event)));
    default:
        return false;
    }
}

// Asked both for the shortcut override and for the key press, so that a key is kept from shortcuts
// by the same rule by which it is handled.
bool HostingView::takesKey(int key) const {
    if (key == Qt::Key_Escape)
        return onEscape != nullptr;
    return tree_->focus().focused() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

// Once this has returned true, the widget may be gone.
bool HostingView::routeKey(QKeyEvent& event) {
    const auto tree = tree_;
    tree->refresh();
    if (!takesKey(event.key()))
        return false;
    // A held key acts once, but its repeats are still consumed and do not reach the parent.
    if (event.isAutoRepeat())
        return true;
    if (event.key() == Qt::Key_Escape) {
        // A copy, because the callback may delete the widget and `onEscape` with it.
        const Callback escape = onEscape;
        escape();
    } else if (ViewNode* focused = tree->focus().focused(); focused->isFocusable() && focused->receivesInput()) {
        focused->activate();
    }
    return true;
}

void HostingView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(event->rect());
    // One pixel more than the clip on each side, so that smooth edges reaching into the dirty area
    // are included.
    tree_->paint(painter, QRectF(event->rect()).adjusted(-1, -1, 1, 1));
}

// Tries the next item inside first. At the end, a trapped focus wraps round; otherwise it is
// handed to the tree's `leave`, then to Qt.
bool HostingView::focusNextPrevChild(bool next) {
    if (!tree_->host() || !isVisible())
        return QWidget::focusNextPrevChild(next);
    tree_->refresh();
    if (tree_->focus().step(next))
        return true;
    if (keyBarrier_) {
        tree_->focus().wrap(next);
        return true;
    }
    // Qt goes on from the widget that has the focus, which for an editor would lead back here.
    if (tree_->focus().leave(next))
        return true;
    const bool hasMoved = QWidget::focusNextPrevChild(next);
    // If Qt found no other widget or came back to this one, the focus enters the view again.
    return (hasMoved && window()->focusWidget() != this) || tree_->focus().enter(next);
}

} // namespace kestrelon
