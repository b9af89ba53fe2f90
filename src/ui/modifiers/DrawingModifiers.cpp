/*
 * Clips, shadows, fades, moves, scales or hides what a view draws; none of the nodes overrides
 * measuring or layout, so the view keeps its room. Opacity, offset and scale share a base that
 * animates one value. A shadow is cast from the silhouette that the view inside reports, which is
 * why clipping may replace that outline and moved or hidden views report none.
 */
#include "ui/Painting.h"
#include "ui/Shapes.h"
#include "ui/modifiers/Modifier.h"
#include "ui/tree/ViewTree.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <variant>

namespace kestrelon {

namespace {

class ClipNode final : public ViewNode {
public:
    using Props = Shape;

    void update(const Shape& shape) {
        // The outlines are compared, not the shapes, so a different shape with the same path in
        // this frame costs no repaint.
        if (!frame().isEmpty() && shape.path(frame()) != shape_.path(frame()))
            setNeedsDisplay();
        shape_ = shape;
    }

private:
    bool clipsChildren() const override { return true; }

    void paint(QPainter& painter) override {
        paintClipped(painter, shape_.path(snappedToPixels(painter, frame())), [this](QPainter& clipped) {
            QRectF& area = tree().paintArea;
            // Narrows the tree's paint area to the clip while the children paint, with a margin of
            // one for pixels on the edge, and restores it for the views painted next.
            const QScopedValueRollback part(area, area & clipped.clipBoundingRect().adjusted(-1, -1, 1, 1));
            paintChildren(clipped);
        });
    }

    std::optional<ui::Silhouette> silhouette() const override {
        auto inner = child().silhouette();
        // Tests points just inside two opposite corners, (0.01, 0.01) and (99.99, 49.99) for a
        // frame of 100 by 50 at the origin. Content that does not reach them, such as a circle,
        // keeps its own outline.
        const bool fillsFrame = inner && inner->outline.contains(frame().topLeft() + QPointF(0.01, 0.01)) &&
                                inner->outline.contains(frame().bottomRight() - QPointF(0.01, 0.01));
        if (fillsFrame)
            inner->outline = shape_.path(frame());
        return inner;
    }

    Shape shape_ = Rectangle();
};

class ShadowNode final : public ViewNode {
public:
    struct Props {
        QColor color;
        double radius = 0;
        QPointF offset;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        if (props_ == props)
            return;
        // Called before and after the change because `inkRect` depends on the props: the old
        // shadow's area has to be cleared and the new one's painted.
        setNeedsDisplay();
        props_ = props;
        setNeedsDisplay();
    }

    void updateChildren(const Views& views) override {
        ViewNode::updateChildren(views);
        // The children's update may have changed the opacity that the shadow was last painted
        // with. No silhouette counts as 0 here, as it does in `paint`, and before the first
        // painting there is nothing to compare.
        if (isCast() && paintedOpacity_ && *paintedOpacity_ != silhouette().value_or(ui::Silhouette{{}, 0}).opacity)
            setNeedsDisplay();
    }

private:
    bool isCast() const { return props_.color.isValid() && props_.color.alpha() > 0; }

    QRectF inkRect() const override {
        return isCast() ? shadowBounds(frame(), props_.radius, props_.offset) : QRectF();
    }

    void paint(QPainter& painter) override {
        const auto shape = isCast() && !isEmpty() ? silhouette() : std::nullopt;
        paintedOpacity_ = shape ? shape->opacity : 0;
        if (shape) {
            QColor color = props_.color;
            // A colour of alpha 0.4 over a silhouette of opacity 0.5 is cast with 0.2.
            color.setAlphaF(color.alphaF() * static_cast<float>(shape->opacity));
            paintShadow(painter, shape->outline, color, props_.radius, props_.offset);
        }
        paintChildren(painter);
    }

    Props props_;
    std::optional<double> paintedOpacity_;
};

// A modifier with one value that animates.
template <class Value>
class EffectNode : public ViewNode {
public:
    using Props = Value;

    void update(const Value& target) { animate(value_, target); }

protected:
    // The neutral value is the one that has no effect, and holds until the first update.
    explicit EffectNode(Value neutral) : value_(neutral) {}

    const Value& value() const { return value_.value(); }
    const Value& target() const { return value_.target(); }

private:
    bool advanceAnimations() final { return value_.advance(); }

    Animated<Value> value_;
};

class OpacityNode final : public EffectNode<double> {
public:
    OpacityNode() : EffectNode(1) {}

private:
    // The value keeps a view shown until its fade to 0 has ended, and the target shows one whose
    // fade from 0 has only begun.
    bool showsChildren() const override { return value() > 0 || target() > 0; }
    // Goes by the target alone, so a view that is fading out stops taking input at once.
    bool passesInput() const override { return target() > 0; }

    void paint(QPainter& painter) override {
        paintFaded(painter, paintBounds(), value(), [this](QPainter& faded) { paintChildren(faded); });
    }
};

class OffsetNode final : public EffectNode<QPointF> {
public:
    OffsetNode() : EffectNode({}) {}

private:
    QTransform childTransform() const override { return QTransform::fromTranslate(value().x(), value().y()); }
    std::optional<ui::Silhouette> silhouette() const override { return std::nullopt; }
};

class ScaleNode final : public EffectNode<double> {
public:
    ScaleNode() : EffectNode(1) {}

private:
    QTransform childTransform() const override { return ui::scalingAbout(frame().center(), value()); }
};

class HiddenNode final : public ui::BehaviourNode<std::monostate> {
    bool showsChildren() const override { return false; }
    std::optional<ui::Silhouette> silhouette() const override { return std::nullopt; }
};

} // namespace

View View::clipShape(const Shape& shape) const {
    return ui::modified<ClipNode>(*this, shape);
}

View View::clipped() const {
    return clipShape(Rectangle());
}

View View::cornerRadius(double radius) const {
    return clipShape(RoundedRectangle(radius));
}

View View::shadow(const QColor& color, double radius, QPointF offset) const {
    return ui::modified<ShadowNode>(*this, {color, radius, offset});
}

View View::opacity(double opacity) const {
    return ui::modified<OpacityNode>(*this, std::clamp(opacity, 0.0, 1.0));
}

View View::offset(QPointF offset) const {
    return ui::modified<OffsetNode>(*this, offset);
}

View View::scaleEffect(double scale) const {
    return ui::modified<ScaleNode>(*this, scale);
}

View View::hidden() const {
    // The views inside are told that they are being measured, so embedded widgets skip their
    // configuration and are not made for something that is never shown.
    return ui::modified<HiddenNode>(environment<IsMeasuringKey>(true), {});
}

} // namespace kestrelon
