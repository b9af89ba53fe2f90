/*
 * Shows the three shared log buffers as folded sections. Each section's body reads its own buffer,
 * turns the entries into `DebugLogRow` values in reverse order and passes them to
 * `DebugTimestampedLogView`. An empty log gives a hint instead, and the general log can also be
 * narrowed to errors and warnings.
 */
#include "debug/logs/DebugLogsTab.h"

#include "debug/logs/DebugTimestampedLogView.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugRows.h"
#include "debug/shared/DebugSettings.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

View emptyLogText(const char* key) {
    return LocalizedText(key)
        .font(TextStyle::caption)
        .foregroundColor(Palette::debugSlate)
        .with(fullWidthLeading)
        .padding(Edge::vertical, 4);
}

// Prepending turns the buffer's order round: entries a, b, c become rows c, b, a.
View timeline(const QList<DebugTimelineEntry>& entries, const View& whenEmpty) {
    QList<DebugLogRow> rows;
    for (const auto& [id, timestamp, message] : entries)
        rows.prepend({id, timestamp, message});
    return rows.isEmpty() ? whenEmpty : DebugTimestampedLogView(rows);
}

// Tells two kinds of empty apart: nothing captured at all, and nothing left after the filter. With
// info entries alone and the filter on, the second text shows, so the tester knows that the filter
// is not hiding an error.
View generalLog(const QList<DebugLogsEntry>& entries, bool showErrorsOnly) {
    if (entries.isEmpty())
        return emptyLogText("No logs to show. General logs are captured while in preview mode.");
    QList<DebugLogRow> rows;
    for (const auto& [id, timestamp, level, message] : entries) {
        // The level is passed as a badge only while the filter is on. As the badge is part of a
        // row's equality, switching the filter makes the error and warning rows count as changed,
        // though their ids stay the same.
        if (!showErrorsOnly)
            rows.prepend({id, timestamp, message});
        else if (level == KestrelonLogLevel::error || level == KestrelonLogLevel::warn)
            rows.prepend({id, timestamp, message, level});
    }
    if (rows.isEmpty())
        return emptyLogText("No error or warning logs to show. Entries are captured while in preview mode.");
    return DebugTimestampedLogView(rows);
}

// Each log is read in a body of its own inside the section, so a folded section does no work when entries arrive.

struct ViewHierarchyLogsView {
    View body(const Environment&) const {
        return timeline(ViewHierarchyLogsBuffer::shared().entries.get(),
                        emptyLogText("No logs to show. View hierarchy is captured while in preview mode."));
    }
};

struct AnalyticsSdkCallsLogsView {
    View body(const Environment&) const {
        // This log's hint sits in a callout, unlike the plain text of the other two.
        const View hint = LocalizedText("No logs to show. Analytics events are captured while in preview mode.");
        return timeline(AnalyticsSdkCallsLogsBuffer::shared().entries.get(),
                        DebugCallout(hint).padding(Edge::vertical, 4));
    }
};

struct GeneralLogsView {
    View body(const Environment& env) const {
        // The switch is bound to a stored setting, and the same binding filters the list below, so
        // the two cannot disagree.
        const Binding<bool> showErrorsOnly = storedSetting(env, debugGeneralLogsErrorsOnlyKey);
        const View label =
            LocalizedText("Show errors only").font(TextStyle::footnote).foregroundColor(Palette::debugSlate);
        // The switch stands outside the list, so it stays within reach when the filter leaves no
        // rows.
        return VStack({.alignment = Alignment::leading, .spacing = 0},
                      {Toggle(showErrorsOnly, label).padding(QMarginsF(0, 10, 0, 12)),
                       generalLog(DebugLogsBuffer::shared().entries.get(), *showErrorsOnly)});
    }
};

} // namespace

View DebugLogsTab::body(const Environment&) const {
    // The sections hold views, not finished rows, which is what puts off reading the buffers.
    return VStack({.spacing = 24}, {CollapsibleRow{viewHierarchyLogsTitle, ViewHierarchyLogsView{}},
                                    CollapsibleRow{analyticsSdkCallsLogsTitle, AnalyticsSdkCallsLogsView{}},
                                    CollapsibleRow{generalLogsTitle, GeneralLogsView{}}})
        .padding();
}

} // namespace kestrelon
