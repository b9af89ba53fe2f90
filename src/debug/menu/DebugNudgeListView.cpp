/*
 * Shows a searchable page of nudges, one button per match, or a single row of explanation when
 * there is none. The search text is state shared by the field and the body, which filters the
 * items it was given by that text. Choosing a row reports the variant to the owner and then leaves
 * the page; refreshing is passed on to the owner too.
 */
#include "debug/menu/DebugNudgeListView.h"

#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugSheetBars.h"
#include "platform/Localization.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

View searchRow(const Binding<QString>& searchText) {
    const View field = TextField({.text = searchText, .prompt = localized("Search")})
                           .foregroundColor(Palette::debugInk)
                           .tint(Palette::debugBlue);
    return HStack({Symbol("magnifyingglass").foregroundColor(Palette::debugSlate), field})
        .padding(QMarginsF(16, 12, 16, 12))
        .background(Palette::debugWhite)
        .with(debugCardStyle, Palette::debugPaleGrey)
        .padding();
}

View noMatches() {
    return LocalizedText("No matches found").foregroundColor(Palette::debugSlate).with(fullWidthLeading).padding();
}

View nothingLoaded(const Callback& onRefresh) {
    const View message = LocalizedText("No guides or surveys loaded yet.")
                             .foregroundColor(Palette::debugSlate)
                             .multilineTextAlignment(TextAlignment::center);
    const View refresh = HStack({Symbol("arrow.clockwise"), LocalizedText("Refresh")})
                             .font(TextStyle::subheadline, QFont::DemiBold)
                             .foregroundColor(Palette::debugBlue);
    return VStack({.spacing = 12}, {message, Button(onRefresh, refresh)}).frame({.maxWidth = infinity}).padding();
}

Views rows(const DebugNudgeListView& list, const QString& query, const Callback& dismiss) {
    Views rows;
    for (const GuideOrSurvey& item : list.items) {
        // An empty query lets every item through. Otherwise the title must contain it in either
        // case, so "sur" finds "Welcome Survey".
        if (!query.isEmpty() && !item.title.contains(query, Qt::CaseInsensitive))
            continue;
        // Copies the callback and the id because the tap comes after this loop, when the
        // references to the list and the item can no longer be relied on. The choice is reported
        // before the page is left.
        const Callback choose = [select = list.onVariantSelected, id = item.id, dismiss] {
            select(id);
            dismiss();
        };
        // With no selected variant the optional is empty and equals no id, so no row is ticked.
        const bool isSelected = list.selectedVariantId == item.id;
        rows.push_back(Button(choose, SelectableRow{.title = item.title, .isSelected = isSelected})
                           .accessibilityChecked(isSelected)
                           .id(item.id));
    }
    // The query decides which explanation appears: only an empty one offers the refresh button.
    if (rows.empty())
        rows.push_back((query.isEmpty() ? nothingLoaded(list.onRefresh) : noMatches()).background(Palette::debugWhite));
    return rows;
}

} // namespace

View SelectableRow::body(const Environment&) const {
    const View checkMark = Symbol("checkmark.circle.fill").font(TextStyle::body).foregroundColor(Palette::debugBlue);
    const View chevron =
        Symbol("chevron.forward").font(TextStyle::footnote, QFont::DemiBold).foregroundColor(Palette::debugSlate);
    // The check mark takes precedence, so a selected row shows no chevron even if it asks for an
    // accessory.
    return HStack({Text(title).font(TextStyle::callout).foregroundColor(Palette::debugInk).lineLimit(1), Spacer(0),
                   isSelected ? checkMark : EmptyView(), showAccessory && !isSelected ? chevron : EmptyView()})
        .padding()
        .background(Palette::debugWhite);
}

View DebugNudgeListView::body(const Environment& env) const {
    const Binding<QString> searchText = env.state(QString());
    // Trimming affects the filter but not the field: " tour " searches for "tour", and spaces
    // alone count as no query.
    const View card = DebugCard(rows(*this, searchText.get().trimmed(), env.dismiss()));
    return DebugSheetPage({.title = "Available Lumivo",
                           .displayType = currentDisplayType(env.traits()),
                           .onCloseOverlay = onCloseOverlay},
                          {searchRow(searchText), ScrollView(card.padding(QMarginsF(16, 1, 16, 16)))});
}

} // namespace kestrelon
