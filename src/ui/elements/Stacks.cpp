/*
 * Provides rows, columns, layers, groups, spacers and a view built from its own size. Rows and
 * columns take their arrangement from StackNode and differ in axis. A group hands its children up
 * to the container around it, so that they are spaced and measured there one by one. Spacers look
 * up through their parents to find the axis on which to stretch.
 */
#include "ui/Stacks.h"

#include "ui/elements/StackNode.h"
#include "ui/tree/RootNode.h"

#include <algorithm>

namespace kestrelon {

namespace {

class RowNode final : public ui::StackNode {
public:
    RowNode() : StackNode(Qt::Horizontal) {}
};

class GroupNode final : public ui::StackNode {
    bool isEmpty() const override {
        // A group without children counts as empty too.
        return std::ranges::all_of(children(), [](const auto& node) { return node->isEmpty(); });
    }

    // Groups within groups are opened the same way, to any depth.
    void collectLayoutItems(std::vector<ViewNode*>& items) override {
        for (const auto& node : children())
            node->collectLayoutItems(items);
    }
};

class LayersNode final : public ui::LayoutNode<Alignment> {
    bool isEmpty() const override { return false; }
    double layoutPriority() const override { return 0; }

    QSizeF measure(const Proposal& proposal) override {
        QSizeF size(0, 0);
        // All layers get the same offer, and the largest extent counts in each direction: 100 by
        // 20 and 40 by 60 make 100 by 60.
        for (ViewNode* node : ui::layoutItems(*this))
            size = size.expandedTo(node->sizeThatFits(proposal));
        return size;
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        for (ViewNode* node : ui::layoutItems(*this))
            node->placeAligned(bounds, settled(proposal, bounds.size(), *node), props());
    }
};

class SpacerNode final : public ui::LayoutNode<double> {
    double layoutPriority() const override { return ui::spacerPriority; }

    QSizeF measure(const Proposal& proposal) override {
        const QSizeF least(props(), props());
        const QSizeF size = proposal.filled(least).expandedTo(least);
        const Qt::Orientations axes = stackAxes();
        // Across the stack a spacer takes nothing, or it would widen the stack. In a row, an offer
        // of 50 by 30 with a minimum of 8 gives 50 by 0.
        return {axes.testFlag(Qt::Horizontal) ? size.width() : 0, axes.testFlag(Qt::Vertical) ? size.height() : 0};
    }

    Qt::Orientations stackAxes() const {
        // Groups are passed over, since their children belong to the stack further up. Layers end
        // the search: a spacer straight inside them stretches both ways.
        for (const ViewNode* node = parent(); node && !dynamic_cast<const LayersNode*>(node); node = node->parent()) {
            const auto* stack = dynamic_cast<const ui::StackNode*>(node);
            if (stack && !dynamic_cast<const GroupNode*>(node))
                return stack->axis();
        }
        return Qt::Horizontal | Qt::Vertical;
    }
};

using GeometryContent = std::function<View(const GeometryProxy&)>;

// Builds its content during the layout, which is safe since its own size does not depend on it.
class GeometryNode final : public ui::BehaviourNode<GeometryContent> {
public:
    void updateChildren(const Views&) override {
        // Before the first layout there is no size to build from; layout() calls again once there
        // is.
        if (!size_)
            return;
        const auto content = [make = props(), size = *size_](const Environment& env) {
            // Left and right change places in a right-to-left environment, so the content gets
            // leading and trailing insets: 10 on the right arrives as 10 on the left.
            const QMarginsF& insets = env.get<ui::SafeAreaInsetsKey>();
            return make({size, isRightToLeft(env)
                                   ? QMarginsF(insets.right(), insets.top(), insets.left(), insets.bottom())
                                   : insets});
        };
        setChildren({Body(content)}, environment());
    }

private:
    bool isEmpty() const override { return false; }
    double layoutPriority() const override { return 0; }
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }

    void layout(const QRectF& bounds, const Proposal&) override {
        // The first layout always builds, as size_ is still unset, and so there is a child to
        // place below. Later ones rebuild just when the size changes.
        if (assign(size_, std::optional(bounds.size())))
            updateChildren({});
        child().place(bounds.topLeft(), Proposal::exactly(bounds.size()));
    }

    std::optional<QSizeF> size_;
};

} // namespace

View HStack(const StackOptions& options, Views children) {
    return makeView<RowNode>(options, std::move(children));
}

View HStack(Views children) {
    return HStack({}, std::move(children));
}

View VStack(const StackOptions& options, Views children) {
    return makeView<ui::StackNode>(options, std::move(children));
}

View VStack(Views children) {
    return VStack({}, std::move(children));
}

View ZStack(Alignment alignment, Views children) {
    return makeView<LayersNode>(alignment, std::move(children));
}

View ZStack(Views children) {
    return ZStack(Alignment::center, std::move(children));
}

View Spacer(double minLength) {
    return makeView<SpacerNode>(minLength);
}

View Group(Views children) {
    return makeView<GroupNode>({}, std::move(children));
}

View ForEach(int count, const std::function<View(int)>& make) {
    Views views;
    // Makes all views at once and in order. A count of zero or less gives an empty group, which
    // adds nothing to the container around it.
    for (int index = 0; index < count; ++index)
        views.push_back(make(index));
    return Group(std::move(views));
}

View GeometryReader(GeometryContent content) {
    return makeView<GeometryNode>(std::move(content));
}

} // namespace kestrelon
