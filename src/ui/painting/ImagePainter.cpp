/*
 * Draws an image into a rectangle snapped to device pixels, by way of a scaled copy that is kept
 * for the next paint when the image is wider than its place.
 */
#include "ui/ImagePainter.h"

#include "ui/Painting.h"

#include <QPainter>

namespace kestrelon {

void ImagePainter::paint(QPainter& painter, const QImage& image, const QRectF& rect) {
    const QRectF target = snappedToPixels(painter, rect);
    painter.drawImage(target, reduced(image, painter.deviceTransform().mapRect(target).size().toSize()));
}

const QImage& ImagePainter::reduced(const QImage& image, QSize pixels) {
    if (pixels.isEmpty() || image.width() <= pixels.width())
        return image;
    // The exchange comes first so that the new key is stored whichever test fails.
    if (std::exchange(sourceKey_, image.cacheKey()) != image.cacheKey() || reduced_.size() != pixels)
        reduced_ = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced_;
}

} // namespace kestrelon
