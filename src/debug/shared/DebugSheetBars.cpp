/*
 * Draws the top of a debug page and lets the display type choose between a drag handle and a close
 * button, so that one of the two shows and never both. DebugSheetPage takes the display type from
 * the bar, which keeps the handle in step with it.
 */
#include "debug/shared/DebugSheetBars.h"

#include "platform/Localization.h"
#include "theme/Palette.h"
#include "ui/Ui.h"

namespace kestrelon {

View DebugSheetDragHandle(DisplayType displayType) {
    if (displayType == DisplayType::phoneLandscape)
        return EmptyView();
    return Capsule().fill(QColor(142, 142, 147, 128)).frame({.width = 36, .height = 5}).padding(Edge::top, 8);
}

View DebugSheetCloseButton(DisplayType displayType, const Callback& action) {
    if (displayType != DisplayType::phoneLandscape)
        return EmptyView();
    return Button(action, Symbol("xmark").foregroundColor(Palette::debugInk)).accessibilityLabel(localized("Close"));
}

double debugSheetTopPadding(DisplayType displayType) {
    // With the handle, its padding of 8, its height of 5 and these 12 add up to 25; without it, 24
    // leave the bar about as far down.
    return displayType == DisplayType::phoneLandscape ? 24 : 12;
}

View DebugSheetNavigationBar::body(const Environment& env) const {
    const View back =
        Button(onBack ? onBack : env.dismiss(), Symbol("chevron.backward").font(TextStyle::body, QFont::DemiBold))
            .accessibilityLabel(localized("Back"));
    const View close = DebugSheetCloseButton(displayType, onCloseOverlay ? onCloseOverlay : env.dismiss());
    // The title lies in a layer of its own, so it stays centred however wide the buttons beside it
    // are.
    return ZStack({Text(title).font(TextStyle::headline), HStack({back, Spacer(), trailing, close})})
        .foregroundColor(Palette::debugInk)
        .padding(Edge::horizontal)
        .padding(Edge::top, debugSheetTopPadding(displayType));
}

View DebugSheetPage(const DebugSheetNavigationBar& bar, const Views& content) {
    return VStack({.spacing = 0}, {DebugSheetDragHandle(bar.displayType), bar, Group(content)})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
        .background(Palette::debugLightGrey);
}

} // namespace kestrelon
