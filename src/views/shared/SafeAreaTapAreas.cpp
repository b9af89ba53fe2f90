/*
 * Stacks two transparent strips, as high as the top and bottom insets, each held at its edge by an
 * outer frame.
 */
#include "views/shared/SafeAreaTapAreas.h"

#include "ui/Shapes.h"

namespace kestrelon {
namespace {

View tapArea(double height, Alignment edge, const Callback& onTap) {
    if (!onTap)
        return EmptyView();
    // The tap is attached before the frame that grows to the full height, so the strip reacts and
    // not the space around it.
    return ColorView(Qt::transparent)
        .frame({.height = height})
        .onTapGesture(onTap)
        .frame({.maxHeight = infinity, .alignment = edge});
}

} // namespace

View SafeAreaTapAreas(const GeometryProxy& geometry, const Callback& onTopTap, const Callback& onBottomTap) {
    return ZStack({tapArea(geometry.safeAreaInsets.top(), Alignment::top, onTopTap),
                   tapArea(geometry.safeAreaInsets.bottom(), Alignment::bottom, onBottomTap)});
}

} // namespace kestrelon
