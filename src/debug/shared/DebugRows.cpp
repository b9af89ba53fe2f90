/*
 * Lays out the rows that fill the debug cards. DebugTitledRow is the common shape, a title with a
 * value at the far edge, and InfoRow puts its value and a copy button into it through CopyableRow.
 * Of the rows defined here only CollapsibleRow asks for state itself, its open flag, and it puts a
 * button either around its header or inside it.
 */
#include "debug/shared/DebugRows.h"

#include "debug/shared/CopyableRow.h"
#include "debug/shared/DebugCard.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

// The status colour covers the symbol and the title; the chevron sets its own colour and so stays
// in ink. Without a status there is no symbol, and the title is in ink as well.
View header(const CollapsibleRow& row, const View& chevron) {
    const View title = Text(row.title).font(TextStyle::subheadline, QFont::DemiBold).with(fullWidthLeading);
    return HStack({row.status ? Symbol(statusSymbol(*row.status)) : EmptyView(), title,
                   chevron.foregroundColor(Palette::debugInk)})
        .foregroundColor(row.status ? statusColor(*row.status) : Palette::debugInk)
        .padding()
        .frame({.maxWidth = infinity});
}

} // namespace

View ActionButton::body(const Environment&) const {
    const View card = HStack({Symbol(icon), Text(text).font(TextStyle::subheadline, QFont::Medium)})
                          .padding(QMarginsF(12, 8, 12, 8))
                          .font(TextStyle::subheadline)
                          .foregroundColor(Palette::debugInk)
                          .background(Palette::debugWhite)
                          .with(debugCardStyle, Palette::debugPaleGrey);
    return Button(action, card).with(fullWidthLeading);
}

View CollapsibleRow::body(const Environment& env) const {
    const Binding<bool> isOpen = env.state(isExpanded);
    const Callback toggleExpanded = [isOpen] { withAnimation({}, [&] { isOpen.set(!*isOpen); }); };
    const View chevron = Symbol(*isOpen ? "chevron.up" : "chevron.down");
    // With rowTap the title is part of the button and names it. With buttonTap the button holds
    // nothing but a chevron, so it needs the title as its accessibility label.
    const View top = tapBehavior == CollapsibleRowTapBehavior::rowTap
                         ? Button(toggleExpanded, header(*this, chevron))
                         : header(*this, Button(toggleExpanded, chevron).accessibilityLabel(title));
    const View details = content.padding(Edge::horizontal | Edge::bottom).with(fullWidthLeading).transition();
    return VStack({.spacing = 0}, {top, *isOpen ? details : EmptyView()}).background(Palette::debugWhite);
}

View DebugTitledRow(const View& title, const View& value) {
    // The value's frame takes the width that the title leaves, which is what brings the value to
    // the trailing edge.
    return HStack({title, value.frame({.maxWidth = infinity, .alignment = Alignment::trailing})})
        .font(TextStyle::subheadline)
        .foregroundColor(Palette::debugSlate)
        .padding()
        .frame({.maxWidth = infinity})
        .background(Palette::debugWhite);
}

View InfoRow::body(const Environment&) const {
    // Only the display is held to one line; the copy button gets the whole value. Without a
    // highlight the padding and radius are 0 and the ground is clear.
    const View valueText = Text(value)
                               .font(TextStyle::subheadline, QFont::Medium)
                               .foregroundColor(Palette::debugInk)
                               .lineLimit(1)
                               .padding(Edge::horizontal, isHighlighted ? 8 : 0)
                               .background(isHighlighted ? Palette::debugLightGrey : Palette::clear)
                               .cornerRadius(isHighlighted ? debugCornerRadius : 0);
    // The title is captured by value because CopyableRow calls the lambda later, when this InfoRow
    // may be gone.
    return CopyableRow{title, value, [title = title, valueText](const View& copyButton) {
                           return DebugTitledRow(Text(title), HStack({.spacing = 4}, {valueText, copyButton}));
                       }};
}

View DebugLabeledValueRow::body(const Environment&) const {
    return HStack({Text(title).font(TextStyle::footnote).foregroundColor(Palette::debugSlate), Spacer(),
                   Text(value)
                       .font(TextStyle::footnote, QFont::Medium)
                       .foregroundColor(Palette::debugInk)
                       .multilineTextAlignment(TextAlignment::trailing)
                       .lineLimit(valueLineLimit)});
}

} // namespace kestrelon
