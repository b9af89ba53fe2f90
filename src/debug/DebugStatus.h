#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace kestrelon {

// How a preview check, or anything else that the debug tools report, has come out.
enum class DebugStatus { success, warning, error, info, pending };

inline constexpr std::array allDebugStatuses{DebugStatus::success, DebugStatus::warning, DebugStatus::error,
                                             DebugStatus::info, DebugStatus::pending};

QString rawValue(DebugStatus status);
std::optional<DebugStatus> debugStatusFromRawValue(const QString& text);

// What toasts, row headers and message boxes show for a status.
QString statusSymbol(DebugStatus status);
QColor statusColor(DebugStatus status);

} // namespace kestrelon
