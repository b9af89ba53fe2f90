#include "ui/Layout.h"

namespace kestrelon {

QPointF alignedOrigin(QSizeF size, const QRectF& bounds, Alignment alignment) {
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const QSizeF slack = bounds.size() - size;
    return bounds.topLeft() + QPointF(slack.width() * column / 2, slack.height() * row / 2);
}

} // namespace kestrelon
