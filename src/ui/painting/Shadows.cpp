#include "ui/Painting.h"

#include "ui/painting/Outlines.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstring>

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

// The blur of an outline. Where its sides run straight for long, as a tall card's do, its rows repeat: a few of those
// are kept, and drawn again and again over the others, so that the picture of a card as tall as the screen costs no
// more than that of a short one.
struct Shadow {
    QImage image;
    // The rows of the whole blur, and the run of them that `image` leaves out, all equal to the rows around it.
    int height = 0;
    int firstDropped = 0;
    int dropped = 0;
};

// As many equal rows are kept on either side of those left out. The drawing repeats them a run at a time, at the scale
// of the whole, with an equal row on either side of each run for the smoothing to read: so each lands as it would. Runs
// this long take a few calls for a card as tall as the screen, which draw as quickly as its whole picture; a shorter
// card keeps its whole picture.
constexpr int keptRepeats = 128;

// The longest run of equal rows, as its first and last.
std::pair<int, int> longestRepeat(const QImage& mask) {
    const auto rowSize = std::size_t(mask.width());
    std::pair<int, int> longest{0, 0};
    for (int first = 0, row = 1; row <= mask.height(); ++row) {
        if (row < mask.height() && std::memcmp(mask.constScanLine(row), mask.constScanLine(first), rowSize) == 0)
            continue;
        if (row - 1 - first > longest.second - longest.first)
            longest = {first, row - 1};
        first = row;
    }
    return longest;
}

// A blur hides its own resolution, so the softer the shadow, the smaller the image that it is computed in.
Shadow renderShadow(const QPainterPath& outline, const QRectF& bounds, const QColor& color, double radius) {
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

    Shadow shadow{.height = mask.height()};
    if (const auto [first, last] = longestRepeat(mask); last - first >= 4 * keptRepeats) {
        shadow.firstDropped = first + keptRepeats;
        shadow.dropped = last - first + 1 - 2 * keptRepeats;
        QImage kept(mask.width(), mask.height() - shadow.dropped, mask.format());
        const qsizetype rowSize = mask.bytesPerLine();
        for (int row = 0; row < kept.height(); ++row)
            std::memcpy(kept.scanLine(row), mask.constScanLine(row < shadow.firstDropped ? row : row + shadow.dropped),
                        rowSize);
        mask = std::move(kept);
    }
    shadow.image = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.image.fill(color);
    QPainter painter(&shadow.image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return shadow;
}

// Equal outlines share their blur wherever they stand.
Shadow cachedShadow(const QPainterPath& outline, const QRectF& bounds, const QColor& color, double radius) {
    static QCache<size_t, Shadow> cache(cacheBytes);
    const size_t key = qHashMulti(ui::hashOf(outline, bounds.topLeft(), 0.25), color.rgba(), radius);
    if (const Shadow* cached = cache.object(key))
        return *cached;
    Shadow shadow = renderShadow(outline, bounds, color, radius);
    cache.insert(key, new Shadow(shadow), shadow.image.sizeInBytes());
    return shadow;
}

// Each row of the whole blur lands where it would have: those left out are drawn as runs of the equal rows kept.
void drawShadow(QPainter& painter, const QRectF& bounds, const Shadow& shadow) {
    if (shadow.dropped == 0)
        return painter.drawImage(bounds, shadow.image);
    const double rowHeight = bounds.height() / shadow.height;
    const double width = shadow.image.width();
    // Rows of the whole blur, from `row` on, drawn from the rows of the image from `source` on.
    const auto draw = [&](int row, int count, int source) {
        painter.drawImage(QRectF(bounds.left(), bounds.top() + row * rowHeight, bounds.width(), count * rowHeight),
                          shadow.image, QRectF(0, source, width, count));
    };
    // The first and the last of the equal rows stay where they are; the run drawn over the rest starts after the first.
    const int first = shadow.firstDropped - keptRepeats;
    const int last = shadow.firstDropped + shadow.dropped + keptRepeats - 1;
    constexpr int run = keptRepeats - 2;
    draw(0, first + 1, 0);
    for (int row = first + 1; row < last; row += run)
        draw(row, std::min(run, last - row), first + 1);
    draw(last, shadow.height - last, last - shadow.dropped);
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
        drawShadow(target, bounds, cachedShadow(cast, bounds, color, radius));
        target.restore();
    });
}

} // namespace kestrelon
