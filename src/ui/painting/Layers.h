#pragma once

#include <QImage>

#include <functional>

class QPainter;

// A layer is a picture that lies exactly on some of the pixels of a painter's device.
namespace kestrelon::ui {

// All pixels that `area` touches.
QRect pixelsUnder(const QPainter& painter, const QRectF& area);

// `paint` works in the coordinates of `painter`.
QImage renderLayer(const QPainter& painter, const QRect& pixels, const std::function<void(QPainter&)>& paint);
void drawLayer(QPainter& painter, QPoint pixel, const QImage& layer, double opacity = 1);

} // namespace kestrelon::ui
