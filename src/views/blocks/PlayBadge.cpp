/*
 * Draws a dark play or pause glyph on a nearly opaque white circle, building each glyph as a path
 * around the centre of the bounds it is given.
 */
#include "views/blocks/PlayBadge.h"

#include "ui/Shapes.h"

#include <QPainterPathStroker>
#include <QPen>

namespace kestrelon {
namespace {

constexpr double diameter = 52;

// Shifted to the right, where a triangle looks centred.
QPainterPath playGlyph(const QRectF& bounds) {
    // The points reach from -5 to 9, so the middle lies 2 to the right. The united stroke of width
    // 3 adds 1.5 on each side and rounds the corners.
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({{-5, -8}, {9, 0}, {-5, 8}}).translated(bounds.center()));
    triangle.closeSubpath();
    return triangle.united(
        QPainterPathStroker(QPen({}, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)).createStroke(triangle));
}

// The bars span -7 to -2 and 2 to 7, symmetrical with a gap of 4.
QPainterPath pauseGlyph(const QRectF& bounds) {
    QPainterPath bars;
    for (const double left : {-7.0, 2.0})
        bars.addRoundedRect(QRectF(left, -9, 5, 18).translated(bounds.center()), 1.5, 1.5);
    return bars;
}

} // namespace

View PlayBadge(PlayBadgeKind kind) {
    return Shape(kind == PlayBadgeKind::play ? playGlyph : pauseGlyph)
        .fill(QColor(17, 24, 39))
        .background(Circle().fill(QColor(255, 255, 255, 235)))
        .frame({.width = diameter, .height = diameter});
}

} // namespace kestrelon
