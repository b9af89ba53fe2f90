#pragma once

#include "support/DebugLogs.h"
#include "ui/View.h"

namespace kestrelon {

// One entry of a log: its time and, below that, its message, folded to three lines.
struct DebugLogRow {
    QUuid id;
    QDateTime timestamp;
    QString message;
    std::optional<KestrelonLogLevel> badge = {}; // An error or a warning.

    // Entries never change, so a new one costs a list only that one row.
    bool operator==(const DebugLogRow& other) const { return id == other.id && badge == other.badge; }

    View body(const Environment& env) const;
};

// The rows in the given order, with a line between each two. A row stays unfolded while others come and go.
View DebugTimestampedLogView(const QList<DebugLogRow>& rows);

} // namespace kestrelon
