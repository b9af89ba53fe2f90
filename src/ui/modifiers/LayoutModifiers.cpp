/*
 * Sizes and places a view: frames, padding, fixed sizes, aspect ratios, priorities, overlays and
 * backgrounds. Nodes that change the proposal turn it into an offer for their child in measure,
 * and start from the same offer again in layout, where the child gets its place. The two must
 * agree, or the child is placed at another size than it was measured at. A missing length in a
 * proposal sets no limit on that axis.
 */
#include "ui/Shapes.h"
#include "ui/modifiers/Modifier.h"

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

using Length = std::optional<double>;

// One side of a frame.
struct Limits {
    Length fixed, min, max;

    double clamped(double length) const {
        // The minimum wins over a smaller maximum, and nothing falls below zero: 40 with a minimum
        // of 50 and a maximum of 30 gives 50.
        return std::max({0.0, min.value_or(0), std::min(length, max.value_or(infinity))});
    }

    Length offer(Length proposed) const {
        if (fixed)
            return std::max(0.0, *fixed);
        return proposed ? Length(clamped(*proposed)) : std::nullopt;
    }

    double resolve(Length proposed, double content) const {
        if (fixed)
            return *fixed;
        // Only a maximum lets a frame follow the proposal; without one it keeps to its content,
        // within the limits.
        if (!proposed || !max)
            return clamped(content);
        // With a maximum of 200 and content of 80, a proposal of 300 gives 200 and one of 50 gives
        // 80. A minimum of 20 as well lets the frame shrink below its content, so 50 stays 50.
        return clamped(min ? *proposed : std::max(content, *proposed));
    }
};

class FrameNode final : public ui::LayoutNode<Frame> {
    Limits horizontal() const { return {props().width, props().minWidth, props().maxWidth}; }
    Limits vertical() const { return {props().height, props().minHeight, props().maxHeight}; }

    Proposal offer(const Proposal& proposal) const {
        return {horizontal().offer(proposal.width), vertical().offer(proposal.height)};
    }

    QSizeF measure(const Proposal& proposal) override {
        const QSizeF content = child().sizeThatFits(offer(proposal));
        return {horizontal().resolve(proposal.width, content.width()),
                vertical().resolve(proposal.height, content.height())};
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        child().placeAligned(bounds, settled(offer(proposal), bounds.size(), child()), props().alignment);
    }
};

class PaddingNode final : public ui::LayoutNode<QMarginsF> {
    Proposal offer(const Proposal& proposal) const {
        const auto less = [](Length length, double by) {
            // Margins wider than the proposal offer zero, not less. The measured size still grows
            // by the full margins, so a proposal of 30 with 20 on each side ends up at 40 or more.
            return length ? Length(std::max(0.0, *length - by)) : length;
        };
        return {less(proposal.width, props().left() + props().right()),
                less(proposal.height, props().top() + props().bottom())};
    }

    QSizeF measure(const Proposal& proposal) override { return child().sizeThatFits(offer(proposal)).grownBy(props()); }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        child().place(bounds.topLeft() + QPointF(props().left(), props().top()), offer(proposal));
    }
};

// Changes the offer and nothing else.
template <class Props>
class ProposingNode : public ui::LayoutNode<Props> {
    virtual Proposal offer(const Proposal& proposal) = 0;

    QSizeF measure(const Proposal& proposal) final { return this->child().sizeThatFits(offer(proposal)); }

    void layout(const QRectF& bounds, const Proposal& proposal) final {
        this->child().place(bounds.topLeft(), offer(proposal));
    }
};

class FixedSizeNode final : public ProposingNode<std::pair<bool, bool>> {
    Proposal offer(const Proposal& proposal) override {
        const auto [horizontal, vertical] = props();
        return {horizontal ? std::nullopt : proposal.width, vertical ? std::nullopt : proposal.height};
    }
};

class AspectRatioNode final : public ProposingNode<double> {
    Proposal offer(const Proposal& proposal) override {
        const double ratio = props();
        // With no length at all both sides would be infinite, so the child's own size becomes the
        // space to fit in. One missing length is no limit: for a ratio of 2, a width of 300 alone
        // gives 300 by 150, while 300 by 100 gives 200 by 100.
        const Proposal space = proposal == Proposal() ? Proposal::exactly(child().sizeThatFits({})) : proposal;
        const double width = std::min(space.width.value_or(infinity), space.height.value_or(infinity) * ratio);
        return {width, width / ratio};
    }
};

class PriorityNode final : public ui::LayoutNode<double> {
    double layoutPriority() const override { return props(); }
};

struct Layering {
    Alignment alignment;
    bool isInFront;

    bool operator==(const Layering&) const = default;
};

// An overlay or a background. The children are in painting order.
class LayerNode final : public ui::LayoutNode<Layering> {
    // The index follows the order in which View::overlay and View::background list the two
    // children, so these places have to change together.
    ViewNode& content() const { return *children()[props().isInFront ? 0 : 1]; }
    ViewNode& layer() const { return *children()[props().isInFront ? 1 : 0]; }

    bool isEmpty() const override { return !children().empty() && content().isEmpty(); }
    double layoutPriority() const override { return content().layoutPriority(); }
    QSizeF measure(const Proposal& proposal) override { return content().sizeThatFits(proposal); }
    bool transitionOut() override { return content().transitionOut(); }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        content().place(bounds.topLeft(), proposal);
        // The layer is offered the final bounds and takes no part in measure, so a large
        // background cannot stretch its content.
        layer().placeAligned(bounds, Proposal::exactly(bounds.size()), props().alignment);
    }

    void paint(QPainter& painter) override {
        if (isEmpty())
            content().draw(painter);
        else
            paintChildren(painter);
    }

    std::optional<ui::Silhouette> silhouette() const override {
        const auto backmost = child().silhouette();
        return backmost || props().isInFront ? backmost : content().silhouette();
    }
};

} // namespace

View View::frame(const Frame& frame) const {
    return ui::modified<FrameNode>(*this, frame);
}

View View::padding(double length) const {
    return padding(Edge::all, length);
}

View View::padding(Edge edges, double length) const {
    const auto on = [&](Edge edge) { return (edges | edge) == edges ? length : 0; };
    return padding(QMarginsF(on(Edge::leading), on(Edge::top), on(Edge::trailing), on(Edge::bottom)));
}

View View::padding(const QMarginsF& margins) const {
    // One infinite or undefined margin makes the whole sum so, and opposite infinities add up to
    // NaN, so a single test covers all four.
    const bool isFinite = std::isfinite(margins.left() + margins.top() + margins.right() + margins.bottom());
    return ui::modified<PaddingNode>(*this, isFinite ? margins : QMarginsF());
}

View View::fixedSize(bool horizontal, bool vertical) const {
    return ui::modified<FixedSizeNode>(*this, {horizontal, vertical});
}

View View::aspectRatio(double ratio) const {
    // Zero, negative, infinite and undefined ratios become 1, because AspectRatioNode divides by
    // the ratio.
    return ui::modified<AspectRatioNode>(*this, std::isfinite(ratio) && ratio > 0 ? ratio : 1);
}

View View::layoutPriority(double priority) const {
    return ui::modified<PriorityNode>(*this, priority);
}

View View::overlay(const View& view, Alignment alignment) const {
    return element_ ? makeView<LayerNode>({alignment, true}, {*this, view}) : View();
}

View View::background(const View& view, Alignment alignment) const {
    return element_ ? makeView<LayerNode>({alignment, false}, {view, *this}) : View();
}

View View::background(const QBrush& brush) const {
    return background(Rectangle().fill(brush));
}

} // namespace kestrelon
