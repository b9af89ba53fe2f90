/*
 * Defines the basic shapes as functions from a rectangle to an outline, and the node that fills or
 * strokes them. An outline is worked out afresh for the rectangle at hand, so one shape serves
 * frames of different sizes. ShapeNode animates plain colours through color_, while a change of
 * outline, line width or gradient shows at once. Rounded shapes share addCorner(), which walks
 * clockwise around the rectangle.
 */
#include "ui/Shapes.h"

#include "ui/Painting.h"
#include "ui/ViewNode.h"
#include "ui/painting/Outlines.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace kestrelon {

namespace {

class ShapeNode final : public ViewNode {
public:
    struct Props {
        Shape shape = Rectangle();
        QBrush brush;
        std::optional<double> lineWidth; // Absent fills.
    };

    void update(const Props& props) {
        // Shapes are compared by the outlines they give in the current frame; an empty frame has
        // nothing to redraw.
        const bool hasOtherOutline = !frame().isEmpty() && props.shape.path(frame()) != props_.shape.path(frame());
        if (hasOtherOutline || props.lineWidth != props_.lineWidth ||
            (props.brush.gradient() && props.brush != props_.brush)) {
            // inkRect() depends on props_, so the first call covers the old area and the second
            // the new one.
            setNeedsDisplay();
            props_ = props;
            setNeedsDisplay();
        }
        // Also needed when nothing above differed: a new plain colour leaves the repaint to the
        // animation, and a shape may differ in other frames.
        props_ = props;
        // A gradient has no colour of its own, and counts as opaque.
        const QColor color = props.brush.gradient() ? QColor(Qt::black) : props.brush.color();
        animate(color_, props.brush.style() != Qt::NoBrush && color.isValid() ? color : QColor(Qt::transparent));
    }

private:
    bool advanceAnimations() override { return color_.advance(); }
    bool isFill() const { return !props_.lineWidth; }
    bool isSolidAt(QPointF point) const override { return silhouette() && props_.shape.path(frame()).contains(point); }

    // Goes by the colour being animated to, so a shape that fades out stops being solid at the
    // start of the fade. inkRect() goes by the current colour instead, since the shape still has
    // to be painted until the fade ends.
    std::optional<ui::Silhouette> silhouette() const override {
        if (!isFill() || color_.target().alpha() == 0)
            return std::nullopt;
        return ui::Silhouette{props_.shape.path(frame()), color_.target().alphaF()};
    }

    QRectF inkRect() const override {
        // The line runs along the middle of the outline, so a width of 4 reaches 2 beyond the
        // frame.
        const double reach = props_.lineWidth.value_or(0) / 2;
        return color_.value().alpha() == 0 ? QRectF() : frame().adjusted(-reach, -reach, reach, reach);
    }

    void paint(QPainter& painter) override {
        const QRectF rect = snappedToPixels(painter, frame());
        if (!isFill())
            paintStroke(painter, rect, *props_.lineWidth);
        else if (props_.brush.gradient())
            painter.fillPath(props_.shape.path(rect), props_.brush);
        else
            ui::fillOutline(painter, props_.shape.path(rect), color_.value());
    }

    void paintStroke(QPainter& painter, const QRectF& rect, double width) const {
        if (!(width > 0))
            return;
        // A line of an odd number of device pixels is sharp only when it runs through their middle.
        const double ratio = painter.deviceTransform().m11();
        // At a ratio of 1, a width of 1 covers one pixel and moves in by 0.5. At a ratio of 2 it
        // covers two, and stays where it is.
        const double shift = std::max(1, qRound(width * ratio)) % 2 == 1 ? 0.5 / ratio : 0;
        const QPainterPath outline = props_.shape.path(rect.adjusted(shift, shift, -shift, -shift));
        const QPen pen(color_.value(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // Mitred corners stick out further than the line is wide, and the cached picture needs
        // room for them.
        const double reach = width * pen.miterLimit();
        ui::paintCached(painter, outline, outline.controlPointRect().adjusted(-reach, -reach, reach, reach),
                        qHashMulti(0, pen.color().rgba(), width),
                        [&](QPainter& target) { target.strokePath(outline, pen); });
    }

    Props props_;
    Animated<QColor> color_{QColor(Qt::transparent)};
};

// A corner as three cubic curves, for a radius of 1. Each point is (distance before the corner, distance after it).
using CornerCurves = std::array<QPointF, 10>;

constexpr CornerCurves continuousCorner{{{1.5287, 0},
                                         {1.0885, 0},
                                         {0.8684, 0},
                                         {0.6315, 0.0749},
                                         {0.3728, 0.1691},
                                         {0.1691, 0.3728},
                                         {0.0749, 0.6315},
                                         {0, 0.8684},
                                         {0, 1.0885},
                                         {0, 1.5287}}};

constexpr CornerCurves circularCorner{{{1, 0},
                                       {0.8586, 0},
                                       {0.7240, 0.0294},
                                       {0.6021, 0.0824},
                                       {0.3699, 0.1833},
                                       {0.1833, 0.3699},
                                       {0.0824, 0.6021},
                                       {0.0294, 0.7240},
                                       {0, 0.8586},
                                       {0, 1}}};

// `incoming` is the direction of the edge that leads clockwise to the corner; `room` is half the shorter side.
void addCorner(QPainterPath& path, QPointF corner, QPointF incoming, double wantedRadius, double room) {
    // Half the shorter side is the limit, which also makes an infinite radius usable.
    const double radius = wantedRadius > 0 ? std::min(wantedRadius, room) : 0;
    // A quarter turn clockwise, with y pointing down: incoming (1, 0) at the top right gives
    // outgoing (0, 1).
    const QPointF outgoing(-incoming.y(), incoming.x());
    // A continuous corner reaches further along the edges; where they are too short it turns into an arc.
    const double easing = radius > 0 ? std::min(1.0, (room / radius - 1) / (continuousCorner[0].x() - 1)) : 0;
    const auto point = [&](size_t index) {
        const QPointF unit = ui::interpolate(circularCorner.at(index), continuousCorner.at(index), easing);
        return corner + (outgoing * unit.y() - incoming * unit.x()) * radius;
    };
    // The first corner starts the path; a later one first draws the edge that leads to it. With a
    // radius of 0 all points fall on the corner, the curves are skipped and it stays sharp.
    if (path.elementCount() == 0)
        path.moveTo(point(0));
    else
        path.lineTo(point(0));
    for (size_t index = 1; radius > 0 && index < continuousCorner.size(); index += 3)
        path.cubicTo(point(index), point(index + 1), point(index + 2));
}

} // namespace

View Shape::fill(const QBrush& brush) const {
    return makeView<ShapeNode>({*this, brush, std::nullopt});
}

View Shape::stroke(const QColor& color, double lineWidth) const {
    return makeView<ShapeNode>({*this, color, lineWidth});
}

Shape Rectangle() {
    return Shape([](const QRectF& rect) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    });
}

Shape RoundedRectangle(double cornerRadius) {
    return cornerRadius > 0 ? UnevenRoundedRectangle({cornerRadius, cornerRadius, cornerRadius, cornerRadius})
                            : Rectangle();
}

Shape UnevenRoundedRectangle(const CornerRadii& radii) {
    return Shape([radii](const QRectF& rect) {
        // A rectangle of negative size gives no room, and thus sharp corners.
        const double room = std::max(0.0, std::min(rect.width(), rect.height()) / 2);
        QPainterPath path;
        // The order has to be clockwise, as addCorner() joins each corner to the one before.
        // closeSubpath() adds the left edge.
        addCorner(path, rect.topLeft(), {0, -1}, radii.topLeft, room);
        addCorner(path, rect.topRight(), {1, 0}, radii.topRight, room);
        addCorner(path, rect.bottomRight(), {0, 1}, radii.bottomRight, room);
        addCorner(path, rect.bottomLeft(), {-1, 0}, radii.bottomLeft, room);
        path.closeSubpath();
        return path;
    });
}

Shape Capsule() {
    // The radius ends up as half the shorter side. That leaves no room for easing, so the ends are
    // true arcs.
    return RoundedRectangle(infinity);
}

Shape Circle() {
    return Shape([](const QRectF& rect) {
        // The shorter side decides, and the circle sits in the middle of a longer rectangle.
        const double radius = std::min(rect.width(), rect.height()) / 2;
        QPainterPath path;
        path.addEllipse(rect.center(), radius, radius);
        return path;
    });
}

View ColorView(const QColor& color) {
    return Rectangle().fill(color);
}

View Divider() {
    return ColorView(QColor(60, 60, 67, 48)).frame({.height = 1});
}

} // namespace kestrelon
