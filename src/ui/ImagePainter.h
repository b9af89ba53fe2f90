#pragma once

#include <QImage>

class QPainter;

namespace kestrelon {

// Draws images smoothly at any size. A painter only blends neighbouring pixels, which makes a much larger image look
// grainy, so this one reduces the image first and keeps the result for the next paint.
class ImagePainter {
public:
    void paint(QPainter& painter, const QImage& image, const QRectF& rect);

private:
    const QImage& reduced(const QImage& image, QSize pixels);

    QImage reduced_;
    qint64 sourceKey_ = 0;
};

} // namespace kestrelon
