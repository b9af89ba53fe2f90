#pragma once

#include "ui/Stacks.h"
#include "ui/modifiers/Modifier.h"

namespace kestrelon::ui {

// A spacer is served last, and has no default spacing next to it.
inline constexpr double spacerPriority = -infinity;

// Arranges its children in a row or a column.
class StackNode : public LayoutNode<StackOptions> {
public:
    explicit StackNode(Qt::Orientation axis = Qt::Vertical) : axis_(axis) {}

    Qt::Orientation axis() const { return axis_; }

protected:
    bool isEmpty() const override { return false; }
    double layoutPriority() const override { return 0; }
    QSizeF measure(const Proposal& proposal) override;
    void layout(const QRectF& bounds, const Proposal& proposal) override;
    std::optional<Silhouette> silhouette() const override;

private:
    struct Slot {
        ViewNode* node;
        double spacingBefore = 0;
        std::optional<double> offer = {};
    };

    std::vector<Slot> arrange(const Proposal& proposal) const;
    void distribute(std::vector<Slot>& items, double length, std::optional<double> breadth) const;

    // Between a size and its length along the axis by its breadth across it, both ways.
    QSizeF oriented(QSizeF size) const { return axis_ == Qt::Horizontal ? size : size.transposed(); }
    Proposal oriented(const Proposal& proposal) const {
        return axis_ == Qt::Horizontal ? proposal : Proposal{proposal.height, proposal.width};
    }

    Qt::Orientation axis_;
};

// What a container arranges: its children, with groups opened and empty views left out.
std::vector<ViewNode*> layoutItems(const ViewNode& container);

} // namespace kestrelon::ui
