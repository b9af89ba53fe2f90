/*
 * Composes the containers for debug rows: a card stacks its rows with dividers and then applies
 * the border style, while a section puts a heading over content that it leaves as it is.
 */
#include "debug/shared/DebugCard.h"

#include "ui/Ui.h"

namespace kestrelon {

View debugCardStyle(const View& content, const QColor& borderColor) {
    const Shape outline = RoundedRectangle(debugCornerRadius);
    // The clip comes first and the border is laid on top along the same outline, so the content's
    // corners cannot cover the line.
    return content.clipShape(outline).overlay(outline.stroke(borderColor));
}

View HorizontalDivider() {
    return ColorView(Palette::debugPaleGrey).frame({.height = 1});
}

View DebugCard(const Views& rows) {
    Views divided;
    for (const View& row : rows) {
        // A divider goes before each row but the first, so three rows become five views and no
        // line doubles the card's border.
        if (!divided.empty())
            divided.push_back(HorizontalDivider());
        divided.push_back(row);
    }
    return VStack({.spacing = 0}, std::move(divided)).with(debugCardStyle, Palette::debugPaleGrey);
}

View DebugSection(const QString& title, const Views& content) {
    const View heading = Text(title)
                             .font(TextStyle::caption2, QFont::DemiBold)
                             .foregroundColor(Palette::debugSlate)
                             .padding(Edge::horizontal);
    return VStack({.alignment = Alignment::leading, .spacing = 16}, {heading, Group(content)});
}

View DebugCallout(const View& text) {
    // The width is stretched before the background is applied, so the blue box spans the full
    // width and not just the text.
    return HStack({.alignment = Alignment::top, .spacing = 10},
                  {Symbol("info.circle.fill").font(TextStyle::body).foregroundColor(Palette::debugBlue),
                   text.font(TextStyle::footnote).foregroundColor(Palette::debugInk)})
        .accessibilityCombined()
        .padding(QMarginsF(12, 10, 12, 10))
        .with(fullWidthLeading)
        .background(Palette::debugIceBlue)
        .cornerRadius(debugCornerRadius);
}

View fullWidthLeading(const View& content) {
    return content.frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

} // namespace kestrelon
