/*
 * Turns presses, moves and releases into calls on the nodes under the pointer. A press stores the
 * path of nodes it hit and marks the innermost one that takes a tap; later moves either let a node
 * on that path start a drag or update the pressed and hover marks. A drag replaces the press, so a
 * release ends in a drag or a tap, not both. The slots hold bare pointers, which `forget` empties
 * when a node goes.
 */
#include "ui/tree/PointerRouter.h"

#include "ui/HostingView.h"
#include "ui/tree/ViewTree.h"

#include <algorithm>

namespace kestrelon::ui {

void PointerRouter::press(QPointF point) {
    cancel();
    pressPoint_ = point;
    globalPressPoint_ = tree_.host()->mapToGlobal(point);
    // Copied, since Qt 6.4 leaks a grown array that is assigned to by a move.
    const ViewNode::Path path = hitTest(point);
    pressedPath_ = path;
    pressed_ = tapTarget(pressedPath_, point);
    if (pressed_)
        pressed_->setPressed(true);
}

void PointerRouter::move(QPointF point) {
    const QPointF translation = translationTo(point);
    // Asked at each move until some node takes the drag; from then on that node gets the moves,
    // wherever the pointer is.
    if (!dragged_)
        beginDragIfWanted(translation);
    if (dragged_) {
        dragged_->dragMoved(translation);
        return;
    }
    // Leaving the pressed node only lifts its mark, and coming back sets it again. Other nodes are
    // not hovered meanwhile.
    ViewNode* target = tapTarget(hitTest(point), point);
    if (pressed_)
        pressed_->setPressed(target == pressed_);
    else
        setHovered(target);
}

void PointerRouter::release(QPointF point) {
    pressedPath_.clear();
    // The slots are emptied before the nodes are called, since a tap or the end of a drag may run
    // code that destroys the host and this router with it.
    if (ViewNode* dragged = std::exchange(dragged_, nullptr)) {
        dragged->dragEnded(translationTo(point));
    } else if (ViewNode* pressed = std::exchange(pressed_, nullptr)) {
        pressed->setPressed(false);
        if (tapTarget(hitTest(point), point) == pressed)
            pressed->tap(pressed->mapFromHost(point));
    }
}

void PointerRouter::tapAt(QPointF point) {
    if (ViewNode* target = tapTarget(hitTest(point), point))
        target->tap(target->mapFromHost(point));
}

void PointerRouter::leave() {
    setHovered(nullptr);
}

void PointerRouter::cancel() {
    pressedPath_.clear();
    if (ViewNode* pressed = std::exchange(pressed_, nullptr))
        pressed->setPressed(false);
    if (ViewNode* dragged = std::exchange(dragged_, nullptr))
        dragged->dragEnded({});
}

bool PointerRouter::scroll(QPointF point, double distance) {
    setHovered(nullptr);
    // Stops at the first node whose `scrollBy` returns true, so an inner scroller goes before the
    // one around it.
    return std::ranges::any_of(hitTest(point), [distance](ViewNode* node) { return node->scrollBy(distance); });
}

ViewNode::Path PointerRouter::hitTest(QPointF point) const {
    ViewNode::Path path;
    if (tree_.host() && QRectF(tree_.host()->rect()).contains(point))
        tree_.root()->hitTest(point, path);
    return path;
}

// Tells the node nothing. The host is checked because `ViewTree::detach` clears it before it
// unmounts the nodes.
void PointerRouter::forget(const ViewNode& node) {
    pressedPath_.removeAll(&node);
    if (hovered_ == &node && tree_.host())
        tree_.host()->unsetCursor();
    for (ViewNode** slot : {&pressed_, &dragged_, &hovered_}) {
        if (*slot == &node)
            *slot = nullptr;
    }
}

ViewNode* PointerRouter::tapTarget(const ViewNode::Path& path, QPointF point) const {
    const auto found =
        std::ranges::find_if(path, [point](ViewNode* node) { return node->takesTapAt(node->mapFromHost(point)); });
    return found == path.end() ? nullptr : *found;
}

// Measured on the screen, since a drag may move the host itself.
QPointF PointerRouter::translationTo(QPointF point) const {
    // If the host has moved 30 to the right under a pointer still at its local (10, 10), this
    // gives (30, 0), where local points would give (0, 0).
    return tree_.host()->mapToGlobal(point) - globalPressPoint_;
}

void PointerRouter::beginDragIfWanted(QPointF translation) {
    const auto found =
        std::ranges::find_if(pressedPath_, [translation](ViewNode* node) { return node->takesDrag(translation); });
    if (found == pressedPath_.end())
        return;
    ViewNode* dragged = *found;
    // Clears `pressedPath_`, and with it what `found` points to, so the node is copied out first.
    cancel();
    setHovered(nullptr);
    dragged_ = dragged;
}

void PointerRouter::setHovered(ViewNode* node) {
    if (node == hovered_)
        return;
    if (hovered_)
        hovered_->setHovered(false);
    hovered_ = node;
    if (node) {
        node->setHovered(true);
        tree_.host()->setCursor(node->cursor());
    } else {
        tree_.host()->unsetCursor();
    }
}

} // namespace kestrelon::ui
