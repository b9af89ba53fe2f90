/*
 * Strokes the arrow's two slanted edges, lays a shadow under that rim and fills the triangle
 * between them. The path is built around the origin, so that the turn is about the centre, and is
 * moved to the frame afterwards. New props reach the node through its update, which asks for the
 * repaint.
 */
#include "presentation/markers/ArrowView.h"

#include "ui/Painting.h"
#include "ui/ViewNode.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrelon {
namespace {

constexpr double edgeWidth = 3;
constexpr double shadowRadius = 4;
constexpr QPointF shadowOffset(0, 2);
constexpr QColor shadowColor(0, 0, 0, 64);

class ArrowNode final : public ViewNode {
public:
    struct Props {
        QColor color;
        double degrees = 0;
        QPointF baseShift;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        if (assign(props_, props))
            setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
    QRectF inkRect() const override { return frame() + (QMarginsF() + arrowOverhang); }

    void paint(QPainter& painter) override {
        const QRectF box = frame().translated(-frame().center());
        const QTransform turn = QTransform().rotate(props_.degrees);
        const QPointF shift = props_.baseShift;
        QPainterPath edges;
        // The shift is added after the turn and leaves the tip alone. In a 24 by 12 frame at 90
        // degrees the tip goes from (0, 6) to (-6, 0), so it points left. The polygon stays open,
        // which keeps the stroke off the base.
        edges.addPolygon(QPolygonF(
            {turn.map(box.topLeft()) + shift, turn.map(QPointF(0, box.bottom())), turn.map(box.topRight()) + shift}));
        edges.translate(frame().center());
        const QPainterPath rim =
            QPainterPathStroker(QPen(props_.color, edgeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin))
                .createStroke(edges);
        // The base lies on the nudge, where a shadow would be a smudge.
        const QRectF besideNudge = box + QMarginsF(arrowOverhang, 0, arrowOverhang, arrowOverhang);
        painter.save();
        painter.setClipRect(turn.mapRect(besideNudge).translated(frame().center()), Qt::IntersectClip);
        // The offset turns too: at 90 degrees (0, 2) becomes (-2, 0), so the shadow still falls
        // towards the tip.
        paintShadow(painter, rim, shadowColor, shadowRadius, turn.map(shadowOffset));
        painter.restore();
        // Painted without the clip, which would cut the rim's flat ends where they reach past the
        // base.
        painter.fillPath(rim, props_.color);
        painter.fillPath(edges, props_.color);
    }

    Props props_;
};

} // namespace

View ArrowView(const QColor& color, double degrees, QPointF baseShift) {
    return makeView<ArrowNode>({color, degrees, baseShift});
}

} // namespace kestrelon
