/*
 * Measures and places children one after another along an axis. Both measure() and layout() go
 * through arrange(), which sets the spacing and the length offered to each child, so the two agree
 * when given the same proposal. The sums are written for a row, with width as length and height as
 * breadth; oriented() swaps the two for a column on the way in and out. Where a length is given to
 * several children, distribute() divides it among them.
 */
#include "ui/elements/StackNode.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kestrelon::ui {

namespace {

// The offer that finds a child's greatest length. It is finite, so that sums and differences stay numbers.
constexpr double unbounded = 1e6;

// Points into the slots, so sorting the claims leaves the children in order, and the slots must
// not be moved meanwhile.
struct Claim {
    std::optional<double>* offer;
    ViewNode* node;
    double priority;
    double ideal;
    double min = 0;
    double max = 0;
};

// What the first claim is offered, when `remaining` has to do for it and all after it.
double offerFor(std::span<const Claim> claims, double remaining) {
    const Claim& claim = claims.front();
    double peers = 1;
    double peersMin = 0;
    double peersIdeal = 0;
    for (const Claim& later : claims.subspan(1)) {
        if (later.priority == claim.priority) {
            ++peers;
            peersMin += later.min;
            peersIdeal += later.ideal;
        } else {
            // Claims of lower priority get no share yet, but their least length is set aside.
            remaining -= later.min;
        }
    }
    // An even share would squeeze a long text next to a short one, though there is room for both.
    const bool allFit = claim.max <= remaining - peersIdeal;
    // With 300 left, a claim of at most 220 beside a peer with an ideal of 70 gets 220 rather than
    // 150, since 220 <= 300 - 70.
    const double share = allFit ? std::max(remaining / peers, claim.max) : remaining / peers;
    // Peers keep their least length: a share of 50 out of 100 drops to 30 when they need 70.
    return std::max(0.0, std::min(share, remaining - peersMin));
}

} // namespace

std::vector<ViewNode*> layoutItems(const ViewNode& container) {
    std::vector<ViewNode*> items;
    for (const auto& child : container.children())
        child->collectLayoutItems(items);
    return items;
}

QSizeF StackNode::measure(const Proposal& proposal) {
    QSizeF total(0, 0);
    for (const Slot& slot : arrange(proposal)) {
        const QSizeF size =
            oriented(slot.node->sizeThatFits(oriented(Proposal{slot.offer, oriented(proposal).height})));
        total = {total.width() + slot.spacingBefore + size.width(), std::max(total.height(), size.height())};
    }
    return oriented(total);
}

void StackNode::layout(const QRectF& bounds, const Proposal& proposal) {
    const std::optional<double> offeredBreadth = oriented(proposal).height;
    const double breadth = oriented(bounds.size()).height();
    double position = 0;
    for (const Slot& slot : arrange(proposal)) {
        Proposal offer = oriented(Proposal{slot.offer, offeredBreadth});
        const double length = oriented(slot.node->sizeThatFits(offer)).width();
        // The cell spans the full breadth of the stack, which gives the alignment room to work
        // across the axis.
        const QSizeF cell = oriented(QSizeF(length, breadth));
        position += slot.spacingBefore;
        const QPointF origin =
            bounds.topLeft() + (axis_ == Qt::Horizontal ? QPointF(position, 0) : QPointF(0, position));
        slot.node->placeAligned({origin, cell}, settled(offer, cell, *slot.node), props().alignment);
        position += length;
    }
}

std::optional<Silhouette> StackNode::silhouette() const {
    // With several children there are gaps and separate outlines, so just a single one can speak
    // for the stack.
    const std::vector<ViewNode*> items = layoutItems(*this);
    return items.size() == 1 ? items.front()->silhouette() : std::nullopt;
}

std::vector<StackNode::Slot> StackNode::arrange(const Proposal& proposal) const {
    std::vector<Slot> items;
    double spacing = 0;
    bool followsSpacer = false;
    for (ViewNode* node : layoutItems(*this)) {
        const bool isSpacer = node->layoutPriority() == spacerPriority;
        // Spacing that is set explicitly applies next to spacers too.
        const double gap = props().spacing.value_or(isSpacer || followsSpacer ? 0 : defaultSpacing);
        items.push_back({node, items.empty() || !std::isfinite(gap) ? 0 : gap});
        spacing += items.back().spacingBefore;
        followsSpacer = isSpacer;
    }
    const auto [length, breadth] = oriented(proposal);
    // A single child gets the whole length without being measured first. Without a length the
    // offers stay empty, and the children take their ideal one.
    if (length && items.size() == 1)
        items.front().offer = length;
    else if (length)
        distribute(items, *length - spacing, breadth);
    return items;
}

void StackNode::distribute(std::vector<Slot>& items, double length, std::optional<double> breadth) const {
    const auto lengthAt = [&](ViewNode* node, std::optional<double> offer) {
        return oriented(node->sizeThatFits(oriented(Proposal{offer, breadth}))).width();
    };

    std::vector<Claim> claims;
    double idealLength = 0;
    for (Slot& slot : items) {
        claims.push_back({&slot.offer, slot.node, slot.node->layoutPriority(), lengthAt(slot.node, std::nullopt)});
        idealLength += claims.back().ideal;
    }
    // A stack that is given just what it asked for, as it mostly is, leaves every child at its ideal length.
    if (axis_ == Qt::Vertical && std::abs(idealLength - length) < 0.01)
        return;

    for (Claim& claim : claims) {
        claim.min = lengthAt(claim.node, 0);
        claim.max = lengthAt(claim.node, unbounded);
    }
    // Higher priorities come first, and among equals those that can give way least, so that the
    // flexible ones share what is really left. Spacers, at minus infinity, end up last.
    std::ranges::stable_sort(claims, {},
                             [](const Claim& claim) { return std::pair(-claim.priority, claim.max - claim.min); });
    for (std::span<const Claim> rest = claims; !rest.empty(); rest = rest.subspan(1)) {
        const Claim& claim = rest.front();
        *claim.offer = offerFor(rest, length);
        // Takes off what the child uses, not what it was offered. Offered 150 and using 40, it
        // leaves 110 more for the rest.
        length -= lengthAt(claim.node, *claim.offer);
    }
}

} // namespace kestrelon::ui
