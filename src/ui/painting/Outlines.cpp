/*
 * Fills outlines by cutting them into bands and reusing pictures of small parts. fillOutline asks
 * bandsOf for the straight rows, fills those as a plain rectangle and sends the corner rows to
 * paintCached, which keeps rendered parts in one cache shared by its callers. A part above the
 * size limit is painted directly.
 */
#include "ui/painting/Outlines.h"

#include "ui/Painting.h"
#include "ui/painting/Layers.h"

#include <QCache>
#include <QPainter>

namespace kestrelon::ui {

namespace {

constexpr int cacheBytes = 2 << 20;
// At four bytes a pixel, a picture of this size takes 256 KiB, so about eight of them fill the
// cache.
constexpr double maxCachedPixels = 1 << 16;

// The outline's first straight line that runs up or down at `x`, as a rectangle without width.
QRectF sideAt(const QPainterPath& outline, double x) {
    for (int index = 1; index < outline.elementCount(); ++index) {
        const QPainterPath::Element from = outline.elementAt(index - 1);
        const QPainterPath::Element to = outline.elementAt(index);
        if (to.isLineTo() && from.x == x && to.x == x && from.y != to.y)
            return QRectF(from, to).normalized();
    }
    return {};
}

bool isSmall(const QPainter& painter, const QRectF& bounds) {
    const QSizeF size = painter.deviceTransform().mapRect(bounds).size();
    return size.width() * size.height() <= maxCachedPixels;
}

} // namespace

Bands bandsOf(const QPainter& painter, const QPainterPath& outline) {
    const QRectF bounds = outline.controlPointRect();
    // Each side is stretched across the full width, so the intersection holds the rows where both
    // are straight: 10 to 90 on the left and 20 to 95 on the right leave 20 to 90. A side without
    // such a line has no height and leaves nothing.
    const QRectF left = sideAt(outline, bounds.left()).adjusted(0, 0, bounds.width(), 0);
    const QRectF right = sideAt(outline, bounds.right()).adjusted(-bounds.width(), 0, 0, 0);
    const QRectF rows = snappedToPixels(painter, left & right);
    if (rows.isEmpty() || painter.deviceTransform().isRotating())
        return {.top = bounds};
    const QRectF straight(bounds.left(), rows.top(), bounds.width(), rows.height());
    return {{bounds.topLeft(), straight.topRight()}, straight, {straight.bottomLeft(), bounds.bottomRight()}};
}

QRectF visibleArea(const QPainter& painter, const QRectF& bounds) {
    const QRectF device = painter.deviceTransform().inverted().mapRect(QRectF(0, 0, 16384, 16384));
    return bounds & (painter.hasClipping() ? painter.clipBoundingRect() : device);
}

size_t hashOf(const QPainterPath& outline, QPointF origin, double precision) {
    size_t hash = 0;
    for (int index = 0; index < outline.elementCount(); ++index) {
        const QPointF point = (QPointF(outline.elementAt(index)) - origin) / precision;
        hash = qHashMulti(hash, qRound64(point.x()), qRound64(point.y()));
    }
    return hash;
}

void paintCached(QPainter& painter, const QPainterPath& outline, const QRectF& bounds, size_t look,
                 const std::function<void(QPainter&)>& paint) {
    if (!isSmall(painter, bounds))
        return paint(painter);

    static QCache<size_t, QImage> cache(cacheBytes);
    const QTransform toDevice = painter.deviceTransform();
    const QRect pixels = pixelsUnder(painter, bounds);
    // The outline is hashed in device pixels, seen from the part's own corner: a copy moved by
    // whole pixels finds the same picture, one moved by half a pixel does not.
    const size_t key =
        qHashMulti(hashOf(toDevice.map(outline), pixels.topLeft(), 1.0 / 64), look, pixels.size(), toDevice.m11());
    const QImage* cached = cache.object(key);
    // The picture is held by value because insert may delete entries, the new one among them.
    const QImage picture = cached ? *cached : renderLayer(painter, pixels, paint);
    if (!cached)
        cache.insert(key, new QImage(picture), picture.sizeInBytes());
    drawLayer(painter, pixels.topLeft(), picture);
}

void fillOutline(QPainter& painter, const QPainterPath& outline, const QColor& color) {
    const auto fill = [&](const QRectF& part) {
        paintCached(painter, outline, part, qHash(color.rgba()),
                    [&](QPainter& target) { target.fillPath(outline, color); });
    };
    const QRectF bounds = outline.controlPointRect();
    const Bands bands = bandsOf(painter, outline);
    const bool hasCorners = bands.straight != bounds;
    // A small outline with corners is one picture. A 300 by 400 card with corner rows 12 high has
    // 120000 pixels, too many for that, but only 3600 in each corner band, so it is drawn in
    // bands.
    if ((hasCorners && isSmall(painter, bounds)) || !isSmall(painter, bands.top) || !isSmall(painter, bands.bottom))
        return fill(bounds);
    painter.fillRect(bands.straight, color);
    for (const QRectF& corners : {bands.top, bands.bottom}) {
        if (!corners.isEmpty())
            fill(corners);
    }
}

} // namespace kestrelon::ui
