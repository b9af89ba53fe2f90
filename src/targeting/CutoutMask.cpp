/*
 * Keeps a hole as dynamic properties on the view: applyCutoutMask() measures the target and writes
 * them, and maskedShape() reads them back for painting.
 */
#include "targeting/CutoutMask.h"

#include "platform/host/Views.h"

namespace kestrelon {
namespace {

constexpr auto holeProperty = "_kestrelon_cutout";
constexpr auto holeRadiusProperty = "_kestrelon_cutoutRadius";
constexpr int outset = 4;

void setHole(QWidget* view, const QRect& hole, double radius) {
    // Unchanged geometry returns early, so repeated calls cause no repaint.
    if (view->property(holeProperty).toRect() == hole && view->property(holeRadiusProperty).toDouble() == radius)
        return;
    view->setProperty(holeProperty, hole);
    view->setProperty(holeRadiusProperty, radius);
    view->update();
}

} // namespace

void applyCutoutMask(QWidget* view, const QWidget* target) {
    if (target && windowOf(view) && superview(view))
        setHole(view, frameIn(target, view).adjusted(-outset, -outset, outset, outset), cornerRadius(target) + outset);
}

QPainterPath maskedShape(const QWidget* view) {
    QPainterPath shape;
    // Points in the hole lie inside two outlines, which odd-even filling leaves unpainted.
    shape.setFillRule(Qt::OddEvenFill);
    shape.addRect(view->rect());
    const QRectF hole = view->property(holeProperty).toRect();
    // Capped at half the shorter side: a 20 by 10 hole with radius 8 uses 5.
    const double radius =
        std::min({view->property(holeRadiusProperty).toDouble(), hole.width() / 2, hole.height() / 2});
    shape.addRoundedRect(hole, radius, radius);
    return shape;
}

} // namespace kestrelon
