#pragma once

// What views draw with, for plain widgets too. Shapes.h has the outlines: `RoundedRectangle(8).path(rect)`.

#include <QColor>
#include <QFont>
#include <QPainterPath>

#include <functional>

class QPainter;

namespace kestrelon {

// Draws a system symbol as large as fits into `rect`. The rendering is cached. An unknown name is logged and skipped.
void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color,
                 QFont::Weight weight = QFont::Normal);

// Draws the shadow of `outline`. `radius` is half of a CSS blur radius. The blur is cached by outline and radius.
void paintShadow(QPainter& painter, const QPainterPath& outline, const QColor& color, double radius, QPointF offset);

// All that the shadow of an outline in `rect` can touch.
QRectF shadowBounds(const QRectF& rect, double radius, QPointF offset);

// Clips what `paint` draws to `outline` with smooth edges, which a painter's own clip path does not have.
// The outline has no holes. `paint` may be called for several parts of it, each time with that part as its clip.
void paintClipped(QPainter& painter, const QPainterPath& outline, const std::function<void(QPainter&)>& paint);

// Draws what `paint` draws within `bounds` as one translucent picture.
void paintFaded(QPainter& painter, const QRectF& bounds, double opacity, const std::function<void(QPainter&)>& paint);

// `rect` with its edges on the painter's device pixels.
QRectF snappedToPixels(const QPainter& painter, const QRectF& rect);

} // namespace kestrelon
