#pragma once

#include "ui/Accessibility.h"
#include "ui/Animated.h"
#include "ui/Silhouette.h"

#include <QTransform>
#include <QVarLengthArray>

class QPainter;

namespace kestrelon {

class HostingView;

namespace ui {
class ViewTree;
}

// The retained side of a view. An element of your own is a subclass with a `Props` record and an `update`:
//
//     class SwatchNode final : public ViewNode {
//     public:
//         struct Props { QColor color; };
//
//         void update(const Props& props) {
//             if (assign(color_, props.color))
//                 setNeedsDisplay();
//         }
//
//     private:
//         QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
//         QRectF inkRect() const override { return frame(); }
//         void paint(QPainter& painter) override { painter.fillRect(frame(), color_); }
//         bool isSolidAt(QPointF) const override { return true; }
//
//         QColor color_;
//     };
//
//     View Swatch(QColor color) { return makeView<SwatchNode>({color}); }
//
// `update` runs when the node is made and at each rebuild, with `environment()` in place; start nothing there while
// `environment().isMeasuring()`. The node dies with its identity, so members that are RAII handles (timers,
// downloads) need no other care. All geometry is in the coordinates of `frame()`, not relative to it.
//
// What is not overridden behaves as a modifier that changes nothing about its first child.
class ViewNode {
public:
    using Nodes = std::vector<std::unique_ptr<ViewNode>>;
    using Path = QVarLengthArray<ViewNode*, 64>;

    ViewNode();
    virtual ~ViewNode();
    ViewNode(const ViewNode&) = delete;
    ViewNode& operator=(const ViewNode&) = delete;

    const Environment& environment() const { return environment_; }
    const View& view() const { return view_; }
    ViewNode* parent() const { return parent_; }
    const Nodes& children() const { return children_; }
    QRectF frame() const { return frame_.value(); }

    // The cached answer of `measure`.
    QSizeF sizeThatFits(const Proposal& proposal);
    // Gives the node the size that it answers to `proposal`, and lays out its children.
    void place(QPointF origin, const Proposal& proposal);
    void placeAligned(const QRectF& bounds, const Proposal& proposal, Alignment alignment);

    // The size may have changed: measures again, and repaints what has moved.
    void setNeedsLayout();
    // Repaints the node, or a part of it.
    void setNeedsDisplay();
    void setNeedsDisplay(const QRectF& rect);

    QRectF mapToHost(const QRectF& rect) const;
    QPointF mapFromHost(QPointF point) const;
    // The part of `rect` that the views around do not cut off, in the host's coordinates.
    QRectF visiblePart(const QRectF& rect) const;
    // Whether the views around draw this one at all.
    bool isShown() const;
    // Whether the views around let input through to this one.
    bool receivesInput() const;
    // Scrolls the scroll views around until `rect` is in sight.
    void scrollIntoView(const QRectF& rect);

    // Layout

    // Has no side effects, and is asked several times for each layout; a side may be 0 or very large.
    virtual QSizeF measure(const Proposal& proposal);
    // Places the children in `bounds`, the node's new frame, as if leading were left: in a right-to-left layout
    // `place` mirrors what the children are given within `bounds`.
    virtual void layout(const QRectF& bounds, const Proposal& proposal);
    // Whether `place` mirrors the children that `layout` places. False for a node that places them where something
    // else has already decided, in the host's coordinates.
    virtual bool mirrorsLayout() const;
    // True for what takes no part in a layout, such as a body that returned nothing.
    virtual bool isEmpty() const;
    virtual double layoutPriority() const;
    // Adds what a stack arranges in this node's place.
    virtual void collectLayoutItems(std::vector<ViewNode*>& items);

    // Painting

    // Where the node itself draws. A node that overrides `paint` has to say so here.
    virtual QRectF inkRect() const { return {}; }
    // The painter is antialiased and clipped to the damage; leave its state as it was, but for pen, brush and font.
    virtual void paint(QPainter& painter);
    virtual bool showsChildren() const { return true; }
    // From the children's coordinates to this node's.
    virtual QTransform childTransform() const { return {}; }
    // Whether the children are cut off at the frame.
    virtual bool clipsChildren() const { return false; }
    virtual std::optional<ui::Silhouette> silhouette() const;

    // Input. A handler may destroy the host: call out last, with a copy of the callback.

    // Whether the node stops the pointer at this point of its frame.
    virtual bool isSolidAt(QPointF /*point*/) const { return false; }
    // False keeps pointer and keyboard from the children.
    virtual bool passesInput() const { return showsChildren(); }
    // Whether a press here is this node's. It is then told `setPressed`, and `tap` on a release over it.
    virtual bool takesTapAt(QPointF /*point*/) const { return false; }
    virtual void tap(QPointF /*point*/) {}
    virtual void setPressed(bool /*isPressed*/) {}
    // The pointer has come to, or left, a point where the node takes taps.
    virtual void setHovered(bool /*isHovered*/) {}
    virtual Qt::CursorShape cursor() const { return Qt::PointingHandCursor; }
    // Whether a press that has moved this far becomes this node's drag.
    virtual bool takesDrag(QPointF /*translation*/) const { return false; }
    virtual void dragMoved(QPointF /*translation*/) {}
    virtual void dragEnded(QPointF /*translation*/) {}
    // Returns whether the wheel's movement, in pixels, was used.
    virtual bool scrollBy(double /*distance*/) { return false; }
    // Whether Tab stops here. The node then gets a focus ring, and Space calls `activate`.
    virtual bool isFocusable() const { return false; }
    // The real widget that stands for the node, if any.
    virtual QWidget* widget() const { return nullptr; }
    // The default action, for the keyboard and for screen readers.
    virtual void activate() { tap(frame().center()); }

    // Accessibility

    // Adds the node's elements; see `element`.
    virtual void describe(AccessibilityElements& elements);

    // For the tree

    // The children that the node has when its view has these. Only nodes that make their own override it.
    virtual void updateChildren(const Views& views) { setChildren(views, environment_); }
    // The node is leaving the tree; its children have been told.
    virtual void willUnmount() {}
    // Starts the node's transition out of the tree, or goes on with it. Returns whether it is running.
    virtual bool transitionOut();
    // Brings a rectangle of the children into sight, if the node scrolls.
    virtual void reveal(const QRectF& /*rect*/) {}
    // Moves the node's animations to the present, and returns whether any is still running.
    virtual bool advanceAnimations() { return false; }
    // For nodes that asked with `followGeometry`: something has moved, scrolled or been hidden.
    virtual void geometryDidChange() {}
    // For nodes that asked with `setNeedsRebuild`.
    virtual void rebuild() {}

    // Paints the node if it touches the damage.
    void draw(QPainter& painter);
    // Appends the nodes from the one under `point` up to this one, if there is one.
    bool hitTest(QPointF point, Path& path);
    // All that the node and its children draw.
    QRectF paintBounds() const;

protected:
    // Assigns, and returns whether that was a change.
    template <class T>
    static bool assign(T& member, const T& value) {
        return member == value ? false : (member = value, true);
    }

    // An element with this node's frame and enabled state.
    AccessibilityElement element(AccessibilityRole role, const QString& label = {});
    // Runs `action` after the layout, where it may write state. For callbacks that arise in `update` or `layout`.
    void post(Callback action);
    // From `paint`, for a picture that moves: repaints the node once after the delay. As long as nothing paints the
    // node, nothing asks again, so a hidden one costs nothing.
    void repaintAfter(double seconds);

    // Null while the host is being destroyed.
    HostingView* host() const;
    ui::ViewTree& tree() const { return *tree_; }
    ViewNode& child() const { return *children_.front(); }
    bool isEnabled() const { return environment_.get<IsEnabledKey>(); }

    // The proposal for placing `node` in `size`: a side that was left open is closed where the node would not
    // otherwise have that length, so that flexible views fill what their siblings or a frame have settled on.
    static Proposal settled(Proposal proposal, QSizeF size, ViewNode& node);

    void setChildren(const Views& views, const Environment& environment);
    void paintChildren(QPainter& painter);
    void setNeedsRebuild();
    void followGeometry();
    // Has `advanceAnimations` called at each frame until it returns false.
    void startAnimating();
    // The animation of the change that is being applied.
    std::optional<Animation> currentAnimation() const;
    // Moves `value` to `target`: with the current animation, unless the node is new.
    template <class T>
    void animate(Animated<T>& value, const T& target) {
        if (value.target() == target)
            return;
        setNeedsDisplay();
        if (value.moveTo(target, isPlaced_ ? currentAnimation() : std::nullopt))
            startAnimating();
        setNeedsDisplay();
    }

private:
    friend class ui::ViewTree;

    struct Measurement {
        Proposal proposal;
        QSizeF size;
    };

    void rearrangeChildren(const Views& views);
    std::unique_ptr<ViewNode> makeChild(const View& view);
    void show(const View& view, const Environment& environment);
    void removeChild(std::unique_ptr<ViewNode> node);
    void unmount();
    void moveFrame(const QRectF& target);
    bool advance();
    void invalidateBounds();

    ui::ViewTree* tree_ = nullptr;
    ViewNode* parent_ = nullptr;
    View view_;
    Environment environment_;
    Nodes children_;
    Nodes leaving_; // Removed, but still in their transition.
    Animated<QRectF> frame_;
    std::vector<Measurement> measurements_;
    Proposal placedProposal_;
    mutable std::optional<QRectF> paintBounds_;
    bool isPlaced_ = false;
    bool needsLayout_ = true;
    bool wasMirrored_ = false;
};

namespace ui {

template <class Node>
class ElementOf final : public ViewElement {
public:
    ElementOf(typename Node::Props props, Views children) : props_(std::move(props)), children_(std::move(children)) {}

    TypeTag type() const override { return typeTag<Node>; }
    std::unique_ptr<ViewNode> makeNode() const override { return std::make_unique<Node>(); }

    void update(ViewNode& node) const override {
        static_cast<Node&>(node).update(props_);
        node.updateChildren(children_);
    }

private:
    typename Node::Props props_;
    Views children_;
};

} // namespace ui

// The view of a `Node` with these properties. Each of `children` becomes one child node, an empty one too.
template <class Node>
View makeView(typename Node::Props props, Views children = {}) {
    return View(std::make_shared<const ui::ElementOf<Node>>(std::move(props), std::move(children)));
}

} // namespace kestrelon
