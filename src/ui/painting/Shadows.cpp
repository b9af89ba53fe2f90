#include "ui/Painting.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace kestrelon {

namespace {

constexpr double maxRadius = 100;
constexpr int cacheBytes = 4 << 20;
constexpr double maxImageSide = 2048;

double saneRadius(double radius) {
    return radius > 0 ? std::min(radius, maxRadius) : 0;
}

double reachOf(double radius) {
    return std::ceil(3 * saneRadius(radius)) + 1;
}

// Averages each pixel with `reach` neighbours on either side, and writes the rows as columns.
QImage blurredAndTransposed(const QImage& mask, int reach) {
    QImage result(mask.size().transposed(), mask.format());
    const int width = mask.width();
    const int weight = 65536 / (2 * reach + 1) + 1;
    const qsizetype stride = result.bytesPerLine();
    uchar* const bits = result.bits();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int sum = 0;
        for (int x = -reach; x < width; ++x) {
            sum += x + reach < width ? row[x + reach] : 0;
            if (x >= 0)
                bits[x * stride + y] = static_cast<uchar>(sum * weight >> 16);
            sum -= x >= reach ? row[x - reach] : 0;
        }
    }
    return result;
}

// A blur hides its own resolution, so the softer the shadow, the smaller the image that it is computed in.
QImage renderShadow(const QPainterPath& outline, const QRectF& bounds, const QColor& color, double radius) {
    // Three box blurs of reach r come close to a Gaussian with a deviation of sqrt(r (r + 1)).
    const int reach = radius < 2 ? 1 : 2;
    const double scale =
        std::min(std::sqrt(reach * (reach + 1)) / radius, maxImageSide / std::max(bounds.width(), bounds.height()));
    QImage mask(qCeil(bounds.width() * scale), qCeil(bounds.height() * scale), QImage::Format_Alpha8);
    if (mask.isNull())
        return {};
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(mask.width() / bounds.width(), mask.height() / bounds.height());
        painter.fillPath(outline.translated(-bounds.topLeft()), Qt::black);
    }
    for (int pass = 0; pass < 6; ++pass)
        mask = blurredAndTransposed(mask, reach);

    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return image;
}

// Equal outlines share their shadow wherever they stand.
size_t keyOf(const QPainterPath& outline, QPointF origin, const QColor& color, double radius) {
    size_t key = qHashMulti(0, color.rgba(), radius);
    for (int index = 0; index < outline.elementCount(); ++index) {
        const QPoint point = ((QPointF(outline.elementAt(index)) - origin) * 4).toPoint();
        key = qHashMulti(key, point.x(), point.y());
    }
    return key;
}

} // namespace

QRectF shadowBounds(const QRectF& rect, double radius, QPointF offset) {
    const double reach = reachOf(radius);
    return rect.adjusted(-reach, -reach, reach, reach).translated(offset);
}

void paintShadow(QPainter& painter, const QPainterPath& outline, const QColor& color, double radius, QPointF offset) {
    if (outline.isEmpty() || !color.isValid() || color.alpha() == 0)
        return;
    radius = saneRadius(radius);
    if (radius < 0.25) {
        painter.fillPath(outline.translated(offset), color);
        return;
    }
    static QCache<size_t, QImage> cache(cacheBytes);
    const QRectF bounds = shadowBounds(outline.boundingRect(), radius, {});
    const size_t key = keyOf(outline, bounds.topLeft(), color, radius);
    const QImage* cached = cache.object(key);
    const QImage image = cached ? *cached : renderShadow(outline, bounds, color, radius);
    if (!cached)
        cache.insert(key, new QImage(image), image.sizeInBytes());

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(bounds.translated(offset), image);
    painter.restore();
}

} // namespace kestrelon
