/*
 * Paints through temporary pictures that line up with the device's pixels, for clipping with
 * smooth edges and for fading, and snaps rectangles to those pixels. paintClipped and paintFaded
 * decide how much needs a layer at all. What does goes through pixelsUnder, renderLayer and
 * drawLayer in that order, with one pixel rectangle for all, so the picture comes back where it
 * would have been painted.
 */
#include "ui/painting/Layers.h"

#include "ui/Painting.h"
#include "ui/painting/Outlines.h"

#include <QPainter>

namespace kestrelon {

namespace {

using Paint = std::function<void(QPainter&)>;

void paintThroughLayer(QPainter& painter, const QRectF& area, double opacity, const Paint& paint) {
    const QRect pixels = ui::pixelsUnder(painter, area);
    ui::drawLayer(painter, pixels.topLeft(), ui::renderLayer(painter, pixels, paint), opacity);
}

void paintWithin(QPainter& painter, const QRectF& rect, const Paint& paint) {
    if (ui::visibleArea(painter, rect).isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    paint(painter);
    painter.restore();
}

void paintMasked(QPainter& painter, const QPainterPath& outline, const Paint& paint) {
    const QRectF bounds = outline.boundingRect();
    paintThroughLayer(painter, ui::visibleArea(painter, bounds), 1, [&](QPainter& layer) {
        paint(layer);
        // An odd-even fill of the outline plus a larger rectangle covers only what lies outside,
        // and DestinationOut erases it. This has to happen in a layer, since on the painter itself
        // it would erase what was there before.
        QPainterPath outside = outline;
        outside.addRect(bounds.adjusted(-2, -2, 2, 2));
        outside.setFillRule(Qt::OddEvenFill);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        layer.fillPath(outside, Qt::black);
    });
}

} // namespace

QRect ui::pixelsUnder(const QPainter& painter, const QRectF& area) {
    // An edge that was snapped to a pixel must not reach the next one by a rounding error.
    constexpr double slack = 0.001;
    // A right edge at 10.0000001 becomes about 9.999 and rounds out to 10, where without the slack
    // it would reach 11.
    return painter.deviceTransform().mapRect(area).adjusted(slack, slack, -slack, -slack).toAlignedRect();
}

QImage ui::renderLayer(const QPainter& painter, const QRect& pixels, const Paint& paint) {
    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return layer;
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHints(painter.renderHints());
    layerPainter.setClipRect(layer.rect());
    layerPainter.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
    paint(layerPainter);
    layerPainter.end();
    return layer;
}

void ui::drawLayer(QPainter& painter, QPoint pixel, const QImage& layer, double opacity) {
    painter.save();
    // This cancels the painter's whole device transform, so that coordinates are now device pixels
    // and the layer is copied one to one.
    painter.setTransform(painter.deviceTransform().inverted() * painter.transform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(pixel, layer);
    painter.restore();
}

// Only the rows with corners in them need a mask.
void paintClipped(QPainter& painter, const QPainterPath& outline, const Paint& paint) {
    const Paint masked = [&](QPainter& target) { paintMasked(target, outline, paint); };
    const ui::Bands bands = ui::bandsOf(painter, outline);
    paintWithin(painter, bands.top, masked);
    paintWithin(painter, bands.straight, paint);
    paintWithin(painter, bands.bottom, masked);
}

void paintFaded(QPainter& painter, const QRectF& bounds, double opacity, const Paint& paint) {
    // Between the extremes a layer is needed, so that overlapping shapes fade as one picture and
    // do not show through each other.
    if (opacity >= 1)
        paint(painter);
    else if (opacity > 0)
        paintThroughLayer(painter, ui::visibleArea(painter, bounds.adjusted(-1, -1, 1, 1)), opacity, paint);
}

QRectF snappedToPixels(const QPainter& painter, const QRectF& rect) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(rect);
    // What is thinner than a pixel keeps one.
    const auto snap = [](double start, double end) {
        // Halves round up on either side of zero, so a rectangle moved by whole pixels keeps its
        // size: 2.5 to 6.4 becomes 3 to 6, and -2.5 to 1.4 becomes -2 to 1.
        const double first = std::floor(start + 0.5);
        return std::pair(first, std::max(std::floor(end + 0.5) - first, end > start ? 1.0 : 0.0));
    };
    const auto [left, width] = snap(device.left(), device.right());
    const auto [top, height] = snap(device.top(), device.bottom());
    return toDevice.inverted().mapRect(QRectF(left, top, width, height));
}

} // namespace kestrelon
