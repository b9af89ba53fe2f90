// How a node is laid out, painted and hit. ViewNodeUpdates.cpp has how it comes, changes and goes.

#include "ui/ViewNode.h"

#include "ui/HostingView.h"
#include "ui/tree/ViewTree.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

// Enough for the probes of nested stacks; a window that is being resized would otherwise grow the cache for ever.
constexpr size_t maxMeasurements = 32;

// Themes come from outside: whatever numbers they hold, frames stay finite.
double saneLength(double length) {
    constexpr double maxLength = 1e7;
    // NaN fails the comparison, so it becomes 0 just as a negative length does; infinity becomes
    // 1e7.
    return length > 0 ? std::min(length, maxLength) : 0;
}

// The node whose `layout` is running, which its children are placed in. Layout runs on the main thread alone.
struct Placing {
    // The target frame, not the animated one, so mirroring doesn't depend on how far a move has
    // got.
    QRectF bounds;
    bool isMirrored;
};
// Null while no layout runs. `place` points it at a local of its own and puts the previous value
// back, so nested layouts each see their direct parent.
const Placing* placing = nullptr;

} // namespace

// Answers from the cache when this exact proposal was asked before. An empty node is 0 by 0
// without its `measure` being called. The cache holds until `setNeedsLayout` clears it, so
// whatever `measure` depends on must be reported there.
QSizeF ViewNode::sizeThatFits(const Proposal& proposal) {
    const auto cached = std::ranges::find(measurements_, proposal, &Measurement::proposal);
    if (cached != measurements_.end())
        return cached->size;
    const QSizeF answer = isEmpty() ? QSizeF(0, 0) : measure(proposal);
    const QSizeF size(saneLength(answer.width()), saneLength(answer.height()));
    // Drops the oldest answer. A hit doesn't move an entry, so the order is that of insertion, not
    // of use.
    if (measurements_.size() == maxMeasurements)
        measurements_.erase(measurements_.begin());
    measurements_.push_back({proposal, size});
    return size;
}

void ViewNode::place(QPointF origin, const Proposal& proposal) {
    if (isEmpty())
        return;
    // With a mirrored parent from x = 100 to 300, a child 40 wide placed at 110 spans 110 to 150
    // here and is then moved to 250, ending 10 before the right edge.
    QRectF bounds(origin, sizeThatFits(proposal));
    // Layouts place from the left; in a right-to-left parent that is the right, so the origin is mirrored once here,
    // within the parent's frame, and no layout has to know the direction.
    // A root is placed by its hosting view, which may be laid out from inside another tree's layout.
    if (parent_ && placing && placing->isMirrored)
        bounds.moveLeft(placing->bounds.left() + placing->bounds.right() - bounds.right());
    const bool mirrors = mirrorsLayout();
    // Compares with the target, since the shown frame may still be on its way there. An unchanged
    // node skips its whole subtree, which is why `setNeedsLayout` has to mark each ancestor too.
    if (!needsLayout_ && bounds == frame_.target() && proposal == placedProposal_ && mirrors == wasMirrored_)
        return;
    // Cleared before `layout` runs, so that a request made during it is kept for the next pass.
    needsLayout_ = false;
    placedProposal_ = proposal;
    wasMirrored_ = mirrors;
    moveFrame(bounds);
    const Placing inside{bounds, mirrors};
    const Placing* outside = std::exchange(placing, &inside);
    layout(bounds, proposal);
    placing = outside;
}

bool ViewNode::mirrorsLayout() const {
    return isRightToLeft(environment_);
}

void ViewNode::placeAligned(const QRectF& bounds, const Proposal& proposal, Alignment alignment) {
    place(alignedOrigin(sizeThatFits(proposal), bounds, alignment), proposal);
}

// Fills in an absent width or height with the one from `size`, but only where the node would
// choose another by itself. If `size` is 200 wide and the node's own answer is 120, the width
// becomes 200; if the answer is 200 too, it stays absent.
Proposal ViewNode::settled(Proposal proposal, QSizeF size, ViewNode& node) {
    const QSizeF natural = node.sizeThatFits(proposal);
    if (!proposal.width && natural.width() != size.width())
        proposal.width = size.width();
    if (!proposal.height && natural.height() != size.height())
        proposal.height = size.height();
    return proposal;
}

// The first placement never animates, as there is no earlier frame to start from.
void ViewNode::moveFrame(const QRectF& target) {
    const bool wasPlaced = std::exchange(isPlaced_, true);
    if (wasPlaced && target == frame_.target())
        return;
    // A clipping node also repaints its frame, because moving the clip edge hides or uncovers
    // parts of the children.
    const auto damage = [this] { setNeedsDisplay(clipsChildren() ? frame() | inkRect() : inkRect()); };
    // Marks the old area while the frame still holds it; the call after the move marks the new
    // one.
    if (wasPlaced)
        damage();
    if (frame_.moveTo(target, wasPlaced ? tree_->layoutAnimation : std::nullopt))
        startAnimating();
    invalidateBounds();
    damage();
}

// Ancestors may have sized themselves by this node, so their cached sizes go as well. Siblings
// keep theirs.
void ViewNode::setNeedsLayout() {
    for (ViewNode* node = this; node; node = node->parent_) {
        node->measurements_.clear();
        node->needsLayout_ = true;
    }
    tree_->scheduleLayout();
}

// A node without children takes the proposal as `filled` completes it; otherwise this and the
// defaults below defer to `child()`.
QSizeF ViewNode::measure(const Proposal& proposal) {
    return children_.empty() ? proposal.filled() : child().sizeThatFits(proposal);
}

void ViewNode::layout(const QRectF& bounds, const Proposal& proposal) {
    if (!children_.empty())
        child().place(bounds.topLeft(), proposal);
}

// A node without children counts as something, not as empty. Emptiness comes up from the child, so
// wrappers around nothing are nothing too.
bool ViewNode::isEmpty() const {
    return !children_.empty() && child().isEmpty();
}

double ViewNode::layoutPriority() const {
    return children_.empty() ? 0 : child().layoutPriority();
}

void ViewNode::collectLayoutItems(std::vector<ViewNode*>& items) {
    if (!isEmpty())
        items.push_back(this);
}

// `rect` is in the coordinates that this node's own frame uses, so the mapping starts with the
// parent's `childTransform` and leaves out this node's.
QRectF ViewNode::mapToHost(const QRectF& rect) const {
    QRectF mapped = rect;
    for (const ViewNode* node = parent_; node; node = node->parent_)
        mapped = node->childTransform().mapRect(mapped);
    return mapped;
}

// Undoes the transforms from the root inwards. If the parent shifts its children up by 50, the
// host's (10, 20) is (10, 70) here.
QPointF ViewNode::mapFromHost(QPointF point) const {
    return parent_ ? parent_->childTransform().inverted().map(parent_->mapFromHost(point)) : point;
}

QRectF ViewNode::visiblePart(const QRectF& rect) const {
    QRectF visible = rect;
    for (const ViewNode* node = parent_; node; node = node->parent_) {
        visible = node->childTransform().mapRect(visible);
        // Clipped after the mapping, because a node's frame lies outside its own `childTransform`.
        if (node->clipsChildren())
            visible &= node->frame();
    }
    return host() ? visible & QRectF(host()->rect()) : QRectF();
}

// Asks the ancestors only; whether this node shows its own children plays no part.
bool ViewNode::isShown() const {
    return !parent_ || (parent_->showsChildren() && !parent_->isEmpty() && parent_->isShown());
}

bool ViewNode::receivesInput() const {
    return !parent_ || (parent_->passesInput() && parent_->receivesInput());
}

void ViewNode::scrollIntoView(const QRectF& rect) {
    if (!parent_)
        return;
    // Revealing comes before the transform is read, so if it scrolls the parent, the outer
    // ancestors get the rectangle's new position.
    parent_->reveal(rect);
    parent_->scrollIntoView(parent_->childTransform().mapRect(rect));
}

void ViewNode::setNeedsDisplay() {
    invalidateBounds();
    if (tree_->tracksDamage())
        setNeedsDisplay(paintBounds());
}

void ViewNode::setNeedsDisplay(const QRectF& rect) {
    if (!rect.isEmpty() && tree_->tracksDamage())
        tree_->addDamage(visiblePart(rect));
}

// The bounds of each ancestor include this node's, so the caches are dropped up to the root.
void ViewNode::invalidateBounds() {
    for (ViewNode* node = this; node; node = node->parent_)
        node->paintBounds_.reset();
}

QRectF ViewNode::paintBounds() const {
    if (!paintBounds_) {
        QRectF inside;
        // Children that are leaving are still painted, so they count here as in `paintChildren`.
        for (const Nodes* nodes : {&children_, &leaving_}) {
            for (const auto& node : *nodes)
                inside |= node->paintBounds();
        }
        inside = childTransform().mapRect(inside);
        // The clip applies to the children alone; the node's own ink may reach beyond its frame.
        paintBounds_ = (clipsChildren() ? inside & frame() : inside) | (isPlaced_ ? inkRect() : QRectF());
    }
    return *paintBounds_;
}

void ViewNode::draw(QPainter& painter) {
    if (showsChildren() && paintBounds().intersects(tree_->paintArea))
        paint(painter);
}

void ViewNode::paint(QPainter& painter) {
    paintChildren(painter);
}

void ViewNode::paintChildren(QPainter& painter) {
    // `paintArea` is kept in the coordinates of whoever is painting and only decides which nodes
    // can be skipped. It sets no clip on the painter.
    const QRectF outerArea = tree_->paintArea;
    const QTransform transform = childTransform();
    const bool isTransformed = !transform.isIdentity();
    if (clipsChildren())
        tree_->paintArea &= frame();
    if (isTransformed) {
        painter.save();
        painter.setTransform(transform, true);
        // Under a scale of 0.5, an area 100 wide covers 200 of the children's units.
        tree_->paintArea = transform.inverted().mapRect(tree_->paintArea);
    }
    for (const Nodes* nodes : {&children_, &leaving_}) {
        for (const auto& node : *nodes)
            node->draw(painter);
    }
    if (isTransformed)
        painter.restore();
    tree_->paintArea = outerArea;
}

std::optional<ui::Silhouette> ViewNode::silhouette() const {
    return children_.empty() ? std::nullopt : child().silhouette();
}

// Fills `path` from the innermost hit node outwards, as each node adds itself after its children.
// Children are tried last to first, the reverse of painting, and the first hit ends the search.
// Leaving children can't be hit.
bool ViewNode::hitTest(QPointF point, Path& path) {
    const bool isInside = isPlaced_ && frame().contains(point);
    // Without clipping, a point outside the frame may still hit a child that reaches beyond it.
    if (isEmpty() || !passesInput() || (clipsChildren() && !isInside))
        return false;
    // The children are tested in their own coordinates, `isSolidAt` in those of the frame.
    const QPointF inner = childTransform().inverted().map(point);
    const bool isHit = std::any_of(children_.rbegin(), children_.rend(),
                                   [&](const auto& node) { return node->hitTest(inner, path); }) ||
                       (isInside && isSolidAt(point));
    if (isHit)
        path.push_back(this);
    return isHit;
}

// Leaving children are not described, although they are still painted.
void ViewNode::describe(AccessibilityElements& elements) {
    if (!showsChildren())
        return;
    for (const auto& node : children_) {
        if (!node->isEmpty())
            node->describe(elements);
    }
}

AccessibilityElement ViewNode::element(AccessibilityRole role, const QString& label) {
    return {.role = role, .label = label, .isEnabled = isEnabled(), .frame = mapToHost(frame()), .node = this};
}

} // namespace kestrelon
