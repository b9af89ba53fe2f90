#include "ui/Painting.h"

#include "ui/painting/Outlines.h"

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

// Equal outlines share their blur wherever they stand.
QImage cachedShadow(const QPainterPath& outline, const QRectF& bounds, const QColor& color, double radius) {
    static QCache<size_t, QImage> cache(cacheBytes);
    const size_t key = qHashMulti(ui::hashOf(outline, bounds.topLeft(), 0.25), color.rgba(), radius);
    if (const QImage* cached = cache.object(key))
        return *cached;
    QImage image = renderShadow(outline, bounds, color, radius);
    cache.insert(key, new QImage(image), image.sizeInBytes());
    return image;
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
    const QPainterPath cast = outline.translated(offset);
    if (radius < 0.25)
        return ui::fillOutline(painter, cast, color);
    const QRectF bounds = shadowBounds(cast.controlPointRect(), radius, {});
    ui::paintCached(painter, cast, bounds, qHashMulti(0, color.rgba(), radius), [&](QPainter& target) {
        target.save();
        target.setRenderHint(QPainter::SmoothPixmapTransform);
        target.setRenderHint(QPainter::Antialiasing, false);
        target.drawImage(bounds, cachedShadow(cast, bounds, color, radius));
        target.restore();
    });
}

} // namespace kestrelon
