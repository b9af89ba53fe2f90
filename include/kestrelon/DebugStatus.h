#pragma once

#include <kestrelon/Export.h>

#include <QString>

#include <array>
#include <optional>

namespace kestrelon {

/// How a preview check, or anything else that the debug tools report, has come out.
enum class DebugStatus { success, warning, error, info, pending };

inline constexpr std::array allDebugStatuses{DebugStatus::success, DebugStatus::warning, DebugStatus::error,
                                             DebugStatus::info, DebugStatus::pending};

/// "success", "warning", "error", "info" or "pending".
KESTRELON_EXPORT QString rawValue(DebugStatus status);
KESTRELON_EXPORT std::optional<DebugStatus> debugStatusFromRawValue(const QString& text);

} // namespace kestrelon
