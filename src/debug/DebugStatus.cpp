/*
 * Looks up the raw value, symbol and colour of a debug status in one table, and finds a status by
 * its raw value by searching that same table.
 */
#include "debug/DebugStatus.h"

#include "theme/Palette.h"

namespace kestrelon {

namespace {

struct StatusRow {
    const char* rawValue;
    const char* symbol;
    QColor color;
};

const StatusRow& rowOf(DebugStatus status) {
    // The enum value is the index, so the rows must stand in the enum's order: value 2 gives
    // "error". at() throws for a value beyond the table.
    static constexpr std::array<StatusRow, allDebugStatuses.size()> rows{{
        {"success", "checkmark.circle.fill", Palette::debugStatusSuccess},
        {"warning", "exclamationmark.triangle.fill", Palette::debugStatusWarning},
        {"error", "xmark.circle.fill", Palette::debugStatusError},
        {"info", "info.circle.fill", Palette::debugStatusInfo},
        {"pending", "hourglass.circle.fill", Palette::debugStatusPending},
    }};
    return rows.at(static_cast<size_t>(status));
}

} // namespace

QString rawValue(DebugStatus status) {
    return QLatin1String(rowOf(status).rawValue);
}

std::optional<DebugStatus> debugStatusFromRawValue(const QString& text) {
    for (const DebugStatus status : allDebugStatuses) {
        // The match is exact: "Success" finds nothing.
        if (rawValue(status) == text)
            return status;
    }
    return std::nullopt;
}

QString statusSymbol(DebugStatus status) {
    return QLatin1String(rowOf(status).symbol);
}

QColor statusColor(DebugStatus status) {
    return rowOf(status).color;
}

} // namespace kestrelon
