/*
 * Paints a named symbol from an SVG resource in a given color, weight and size. paintSymbol works
 * out the size in device pixels and looks for a finished image in a cache shared by all its calls.
 * On a miss, renderSymbol finds the file in the table and rasterizes the SVG text that styledSvg
 * has rewritten. The color's alpha stays out of the image and is applied while painting.
 */
#include "platform/Resources.h"
#include "ui/Painting.h"

#include <kestrelon/KestrelonLogger.h>

#include <QCache>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace kestrelon {

namespace {

struct SymbolFile {
    const char* name;
    const char* file; // Compiled in by cmake/Resources.cmake.
};

// The file name also decides the weight's effect: styledSvg gives no stroke to names ending in
// "-fill", nor to "stack".
constexpr SymbolFile symbolFiles[] = {
    {"arrow.clockwise", "arrow-clockwise"},
    {"arrow.uturn.backward", "arrow-counterclockwise"},
    {"bolt", "lightning-charge"},
    {"bolt.fill", "lightning-charge-fill"},
    {"book.closed", "journal-text"},
    {"camera.fill", "camera-fill"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"checkmark.square.fill", "check-square-fill"},
    {"chevron.down", "chevron-down"},
    {"chevron.left", "chevron-left"},
    {"chevron.right", "chevron-right"},
    {"chevron.up", "chevron-up"},
    {"circle", "circle"},
    {"doc.on.doc", "files"},
    {"doc.text", "file-earmark-text"},
    {"exclamationmark.triangle.fill", "exclamation-triangle-fill"},
    {"hourglass.circle.fill", "clock-fill"},
    {"info.circle", "info-circle"},
    {"info.circle.fill", "info-circle-fill"},
    {"ladybug", "bug"},
    {"largecircle.fill.circle", "record-circle"},
    {"lightbulb", "lightbulb"},
    {"magnifyingglass", "search"},
    {"photo", "image"},
    {"questionmark.circle", "question-circle"},
    {"questionmark.square", "question-square"},
    {"square", "square"},
    {"square.3.layers.3d", "stack"},
    {"star", "star"},
    {"star.fill", "star-fill"},
    {"xmark", "x-lg"},
    {"xmark.circle.fill", "x-circle-fill"},
    {"xmark.square.fill", "x-square-fill"},
};

// An image costs four bytes a pixel, so one of 512 by 512 fills the cache. QCache keeps nothing
// that costs more, so a larger symbol is rendered at each paint.
constexpr int cacheBytes = 1 << 20;
constexpr int maxSide = 2048;

// The icons are thin outlines on a grid of 16. A stroke around them gives them the weight of the text next to them.
QByteArray styledSvg(const QString& file, const QColor& color, QFont::Weight weight) {
    QFile source(resourcePath(QStringLiteral("images/%1.svg").arg(file)));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const bool isSolid = file.endsWith(QLatin1String("-fill")) || file == QLatin1String("stack");
    // Light (300) and anything thinner get no stroke, Normal (400) gets 100 / 330, about 0.3, and
    // Bold (700) is cut off at 1.
    const double stroke = isSolid ? 0 : std::clamp((weight - QFont::Light) / 330.0, 0.0, 1.0);
    QString style = QStringLiteral(R"(fill="%1")").arg(color.name());
    if (stroke > 0)
        style +=
            QStringLiteral(R"( stroke="%1" stroke-width="%2" stroke-linejoin="round")").arg(color.name()).arg(stroke);
    // A stroke lies half outside its outline, so the widest one reaches 0.5 beyond the grid. The
    // viewBox grows by that much on each side, for solid icons too, which keeps all icons at one
    // scale.
    return source.readAll()
        .replace(R"(fill="currentColor")", style.toLatin1())
        .replace(R"(viewBox="0 0 16 16")", R"(viewBox="-0.5 -0.5 17 17")");
}

QImage renderSymbol(const QString& name, int side, const QColor& color, QFont::Weight weight) {
    const auto* entry = std::ranges::find(symbolFiles, name, &SymbolFile::name);
    if (entry == std::end(symbolFiles)) {
        // The null image returned here is cached at a cost of 0, so the error is not logged again
        // at every paint.
        logger()->error(QStringLiteral("Unknown symbol: %1").arg(name));
        return {};
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(styledSvg(QLatin1String(entry->file), color, weight)).render(&painter);
    return image;
}

} // namespace

void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color,
                 QFont::Weight weight) {
    // The length of a transformed horizontal unit, which is the scale even under a rotation.
    const double ratio = std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12());
    const double side = std::round(std::min(rect.width(), rect.height()) * ratio);
    // Written as a negation so that NaN returns too. A ratio of 0 also ends here, before the
    // divisions below.
    if (!(side >= 1))
        return;
    static QCache<QString, QImage> cache(cacheBytes);
    const QString key = QStringLiteral("%1 %2 %3 %4").arg(name).arg(side).arg(color.rgb()).arg(weight);
    const QImage* cached = cache.object(key);
    const QImage image = cached ? *cached : renderSymbol(name, qRound(std::min<double>(side, maxSide)), color, weight);
    // The cache owns the new object and may delete it at once if it is too large; `image` shares
    // the pixels and stays valid.
    if (!cached)
        cache.insert(key, new QImage(image), image.sizeInBytes());

    // Uses the rounded side, to draw pixel for pixel: 15 units at a ratio of 1.5 make 22.5, so 23
    // pixels and a square of 15.33 units.
    QRectF square(0, 0, side / ratio, side / ratio);
    square.moveCenter(rect.center());
    painter.save();
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(snappedToPixels(painter, square), image);
    painter.restore();
}

} // namespace kestrelon
