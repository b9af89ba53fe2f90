#include "ui/Painting.h"

#include <QImage>
#include <QPainter>

namespace kestrelon {

namespace {

using Paint = std::function<void(QPainter&)>;

QRectF visibleArea(const QPainter& painter, const QRectF& bounds) {
    const QRectF device = painter.deviceTransform().inverted().mapRect(QRectF(0, 0, 16384, 16384));
    return bounds & (painter.hasClipping() ? painter.clipBoundingRect() : device);
}

// Paints into an image that lies exactly on the device's pixels, and only as large as `area`, then draws that.
void paintThroughLayer(QPainter& painter, const QRectF& area, double opacity, const Paint& paint) {
    const QTransform toDevice = painter.deviceTransform();
    const QRect pixels = toDevice.mapRect(area).toAlignedRect();
    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setClipRect(layer.rect());
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        paint(layerPainter);
    }
    painter.save();
    painter.setTransform(toDevice.inverted() * painter.transform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(pixels.topLeft(), layer);
    painter.restore();
}

} // namespace

void paintClipped(QPainter& painter, const QPainterPath& outline, const Paint& paint) {
    const QRectF area = visibleArea(painter, outline.boundingRect());
    if (area.isEmpty())
        return;
    // Most repaints do not reach a corner, and a plain rectangle has none.
    if (outline.contains(area.adjusted(0.01, 0.01, -0.01, -0.01))) {
        painter.save();
        painter.setClipRect(outline.boundingRect(), Qt::IntersectClip);
        paint(painter);
        painter.restore();
        return;
    }
    paintThroughLayer(painter, area, 1, [&](QPainter& layer) {
        paint(layer);
        QPainterPath outside = outline;
        outside.addRect(outline.boundingRect().adjusted(-2, -2, 2, 2));
        outside.setFillRule(Qt::OddEvenFill);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        layer.fillPath(outside, Qt::black);
    });
}

void paintFaded(QPainter& painter, const QRectF& bounds, double opacity, const Paint& paint) {
    if (opacity >= 1)
        paint(painter);
    else if (opacity > 0)
        paintThroughLayer(painter, visibleArea(painter, bounds.adjusted(-1, -1, 1, 1)), opacity, paint);
}

QRectF snappedToPixels(const QPainter& painter, const QRectF& rect) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(rect);
    // What is thinner than a pixel keeps one.
    const auto snap = [](double start, double end) {
        const double first = std::floor(start + 0.5);
        return std::pair(first, std::max(std::floor(end + 0.5) - first, end > start ? 1.0 : 0.0));
    };
    const auto [left, width] = snap(device.left(), device.right());
    const auto [top, height] = snap(device.top(), device.bottom());
    return toDevice.inverted().mapRect(QRectF(left, top, width, height));
}

} // namespace kestrelon
