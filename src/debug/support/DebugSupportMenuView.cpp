/*
 * Lays out the support page as two sections of cards: documentation links made from a table, and
 * an entry that leads to the bug report. Both kinds of row share rowLabel() and look alike, but a
 * link opens an address outside the sheet while the other navigates within it. The debug context
 * and the close action are handed on to the bug report as they are.
 */
#include "debug/support/DebugSupportMenuView.h"

#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugSheetBars.h"
#include "debug/support/DebugBugReportView.h"
#include "platform/BuildSettings.h"
#include "platform/Localization.h"
#include "platform/OpenUrl.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

struct SupportResource {
    const char* icon;
    QColor iconColor;
    const char* title;
    const char* path; // Below the root of the documentation.
};

constexpr SupportResource resources[]{
    {"doc.text", Palette::debugBlue, "Install and Initialize the SDK", "/sdk/install"},
    {"square.3.layers.3d", Palette::systemGreen, "Lumivo Overview", "/overview"}};

// The fixed size keeps the titles of the rows aligned, however wide a symbol is.
View iconTile(const QString& icon, const QColor& color, QFont::Weight weight) {
    return ZStack({RoundedRectangle(debugCornerRadius).fill(debugTint(color)),
                   Symbol(icon).font(systemFont(18, weight)).foregroundColor(color)})
        .frame({.width = 40, .height = 40});
}

View rowLabel(const View& tile, const QString& title, const QString& subtitle) {
    const View texts =
        VStack({.alignment = Alignment::leading, .spacing = 2},
               {Text(title).font(TextStyle::subheadline, QFont::DemiBold).foregroundColor(Palette::debugInk),
                Text(subtitle).font(TextStyle::footnote).lineLimit(2)});
    const View chevron =
        Symbol("chevron.forward").font(TextStyle::footnote, QFont::DemiBold).padding(Edge::trailing, 4);
    // The grey of the whole row reaches the subtitle and the chevron, which set no colour; the
    // title and the icon keep their own.
    return HStack({.spacing = 12}, {tile, texts, Spacer(), chevron}).foregroundColor(Palette::debugSlate).padding(12);
}

View ResourceLinkRow(const SupportResource& resource) {
    // The paths in the table begin with a slash, so the root is expected to end without one.
    const QString url = buildSettings().docsUrl + resource.path;
    // remove() changes the string in place, so the scheme is cut from a copy and `url` keeps it
    // for opening.
    const QString shownAddress = QString(url).remove("https://").remove("http://");
    // The address is captured by value, as the tap comes long after this function has returned.
    return Button([url] { openUrl(QUrl(url)); },
                  rowLabel(iconTile(resource.icon, resource.iconColor, QFont::Medium), resource.title, shownAddress));
}

View section(const QString& title, const Views& rows) {
    Views whiteRows;
    for (const View& row : rows)
        whiteRows.push_back(row.background(Palette::debugWhite));
    return DebugSection(title, {DebugCard(whiteRows)});
}

} // namespace

View DebugSupportMenuView::body(const Environment& env) const {
    Views links;
    for (const SupportResource& resource : resources)
        links.push_back(ResourceLinkRow(resource));
    const View bugReport =
        NavigationLink(DebugBugReportView{debugContext, onCloseOverlay},
                       rowLabel(iconTile("ladybug", Palette::systemRed, QFont::Normal), localized("File Bug Report"),
                                localized("Report issues with the SDK")));
    const View sections =
        VStack({.spacing = 16}, {section("RESOURCES", links), section("REPORT AN ISSUE", {bugReport})});
    return DebugSheetPage({"Support", currentDisplayType(env.traits()), onCloseOverlay},
                          {ScrollView(sections.padding())});
}

} // namespace kestrelon
