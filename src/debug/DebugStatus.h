#pragma once

#include <kestrelon/DebugStatus.h>

#include <QColor>

namespace kestrelon {

// What toasts, row headers and message boxes show for a status.
QString statusSymbol(DebugStatus status);
QColor statusColor(DebugStatus status);

} // namespace kestrelon
