#pragma once

#include <QPainterPath>

class QWidget;

namespace kestrelon {

// Gives the view a rounded hole around the target, from their present geometry. A detached view keeps the mask it has.
void applyCutoutMask(QWidget* view, const QWidget* target);

// What the view's paintEvent() fills: its bounds without the hole. A widget mask would have jagged corners and let
// clicks through, so the view paints this shape itself.
QPainterPath maskedShape(const QWidget* view);

} // namespace kestrelon
