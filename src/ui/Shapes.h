#pragma once

#include "ui/View.h"

#include <QPainterPath>

namespace kestrelon {

// An outline for any rectangle. As a view it takes all that it is offered.
class Shape {
public:
    explicit Shape(std::function<QPainterPath(const QRectF&)> path) : path_(std::move(path)) {}

    QPainterPath path(const QRectF& rect) const { return path_(rect); }

    // A colour, or a gradient in `QGradient::ObjectMode`. A transparent fill lets the pointer through.
    View fill(const QBrush& brush) const;
    // A line along the outline, moved inwards by up to half a device pixel to keep it sharp. It takes no input.
    View stroke(const QColor& color, double lineWidth = 1) const;

private:
    std::function<QPainterPath(const QRectF&)> path_;
};

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
};

Shape Rectangle();
// Corners are continuous: they ease into the edges. A radius that is too large is reduced.
Shape RoundedRectangle(double cornerRadius);
Shape UnevenRoundedRectangle(const CornerRadii& radii);
Shape Capsule();
// The largest circle in the middle of the rectangle.
Shape Circle();

// A filled rectangle. `ColorView(Qt::transparent)` is flexible empty space.
View ColorView(const QColor& color);

// A horizontal hairline as wide as its container.
View Divider();

} // namespace kestrelon
