/*
 * Lays out log entries as a list of rows with dividers. `DebugTimestampedLogView` wraps each
 * `DebugLogRow` in a `DividedRow` and gives it the entry's id, and the row's own body then builds
 * the time, the badge and the foldable message.
 */
#include "debug/logs/DebugTimestampedLogView.h"

#include "debug/logs/ExpandableLogView.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/LogLevelName.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

View GeneralLogLevelBadge(KestrelonLogLevel level) {
    // The log tab passes only errors and warnings, so whatever is not an error is coloured as a
    // warning.
    const bool isError = level == KestrelonLogLevel::error;
    return Text(logLevelName(level))
        .font(TextStyle::caption, QFont::DemiBold)
        .foregroundColor(isError ? Palette::debugStatusError : Palette::debugOrange)
        .padding(Edge::horizontal, 8)
        .background(Capsule().fill(isError ? debugTint(Palette::debugStatusError) : Palette::debugPeach))
        .fixedSize();
}

// Equality covers `isFirst` as well as the row. When an entry is added on top, the former first
// row turns unequal and gets its divider, while the rows below it stay equal.
struct DividedRow {
    DebugLogRow row;
    bool isFirst;

    bool operator==(const DividedRow&) const = default;

    View body(const Environment&) const {
        return VStack({.spacing = 0}, {isFirst ? EmptyView() : HorizontalDivider(), row});
    }
};

} // namespace

View DebugLogRow::body(const Environment&) const {
    const View time = Text(formatDebugLogTime(timestamp))
                          .font(systemFont(TextStyle::caption2, QFont::Normal, FontDesign::monospaced))
                          .foregroundColor(Palette::debugSlate);
    const View entry = HStack({.alignment = Alignment::top},
                              {badge ? GeneralLogLevelBadge(*badge) : EmptyView(), ExpandableLogView{message, 3}});
    return VStack({.alignment = Alignment::leading, .spacing = 4}, {time, entry}).padding(Edge::vertical, 10);
}

View DebugTimestampedLogView(const QList<DebugLogRow>& rows) {
    Views views;
    views.reserve(rows.size());
    // `views` is still empty when the first row is made, which marks it as first. The id belongs
    // to the entry and not to its position, so an unfolded row keeps its state when others push it
    // down.
    for (const DebugLogRow& row : rows)
        views.push_back(View(DividedRow{row, views.empty()}).id(row.id.toString()));
    return VStack({.alignment = Alignment::leading, .spacing = 0}, std::move(views)).padding(Edge::vertical, 4);
}

} // namespace kestrelon
