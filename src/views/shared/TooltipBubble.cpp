/*
 * Draws a rounded text bubble with a triangle under it, both filled with the same colour so that
 * they look like one shape. It keeps no state: the arguments alone decide whether there is
 * anything to show.
 */
#include "views/shared/TooltipBubble.h"

#include "ui/Stacks.h"
#include "ui/Text.h"

namespace kestrelon {

Shape Triangle() {
    return Shape([](const QRectF& rect) {
        QPainterPath path({rect.center().x(), rect.bottom()});
        path.lineTo(rect.topLeft());
        path.lineTo(rect.topRight());
        path.closeSubpath();
        return path;
    });
}

View TooltipBubble(bool isPresented, const std::optional<QString>& text, const QColor& textColor,
                   const QColor& backgroundColor, double fontSize) {
    // An empty text still counts as a text; only a missing one hides the bubble.
    if (!isPresented || !text)
        return EmptyView();

    const QColor shadowColor = QColor::fromRgbF(0, 0, 0, 0.33F);
    const View bubble = Text(*text)
                            .font(systemFont(fontSize))
                            .foregroundColor(textColor)
                            .multilineTextAlignment(TextAlignment::center)
                            .padding(Edge::horizontal, 12)
                            .padding(Edge::vertical, 8)
                            .background(backgroundColor)
                            .clipShape(RoundedRectangle(8))
                            .shadow(shadowColor, 2);
    const View pointer = Triangle().fill(backgroundColor).frame({.width = 16, .height = 8}).shadow(shadowColor, 1);
    // Without spacing the pointer touches the bubble. The negative padding lifts the stack by 50
    // in a top-aligned overlay, and with hit testing off it takes no taps from the views below.
    return VStack({.spacing = 0}, {bubble, pointer})
        .frame({.maxWidth = 250})
        .padding(Edge::top, -50)
        .allowsHitTesting(false)
        .transition({.scale = 0.8, .animation = Animation::easeInOut(0.2)});
}

} // namespace kestrelon
