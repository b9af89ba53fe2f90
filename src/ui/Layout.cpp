/*
 * Places a box inside a larger one, by alignment or scaled to fit its middle.
 */
#include "ui/Layout.h"

namespace kestrelon {

QPointF alignedOrigin(QSizeF size, const QRectF& bounds, Alignment alignment) {
    // The enum runs in rows of three: `bottom` is 7, so column 1 and row 2, which takes half the
    // slack across and all of it down.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const QSizeF slack = bounds.size() - size;
    return bounds.topLeft() + QPointF(slack.width() * column / 2, slack.height() * row / 2);
}

QRectF fittedInto(const QRectF& bounds, QSizeF size) {
    size.scale(bounds.size(), Qt::KeepAspectRatio);
    return {alignedOrigin(size, bounds, Alignment::center), size};
}

} // namespace kestrelon
