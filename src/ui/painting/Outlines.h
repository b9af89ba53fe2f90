#pragma once

// Short cuts for painting outlines. Qt works out smooth edges anew each time and row by row, which costs many times
// more than copying pixels or filling a rectangle.

#include <QPainterPath>

#include <functional>

class QPainter;

namespace kestrelon::ui {

// An outline's bounds, cut along device pixels into the rows where it runs straight down both its sides and those with
// corners above and below. Without such rows, all of it is `top`.
struct Bands {
    QRectF top;
    QRectF straight;
    QRectF bottom;
};

Bands bandsOf(const QPainter& painter, const QPainterPath& outline);

// The part of `bounds` that the painter's clip lets through.
QRectF visibleArea(const QPainter& painter, const QRectF& bounds);

// Draws what `paint` draws within `bounds`, from a picture of it if that is small. Equal outlines share one picture
// wherever they stand, so `look` must be a hash of all else that `paint` depends on.
void paintCached(QPainter& painter, const QPainterPath& outline, const QRectF& bounds, size_t look,
                 const std::function<void(QPainter&)>& paint);

// A hash of the outline's points as seen from `origin`, each rounded to a multiple of `precision`.
size_t hashOf(const QPainterPath& outline, QPointF origin, double precision);

// As `QPainter::fillPath` does, for an outline that is solid between its sides.
void fillOutline(QPainter& painter, const QPainterPath& outline, const QColor& color);

} // namespace kestrelon::ui
