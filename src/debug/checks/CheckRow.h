#pragma once

#include "debug/shared/DebugRows.h"
#include "ui/Stacks.h"

namespace kestrelon {

// A check's status, with its reason and its facts folded away under it.
inline View CheckRow(const QString& title, DebugStatus status, Views content) {
    return CollapsibleRow{.title = title,
                          .content = VStack({.alignment = Alignment::leading, .spacing = 12}, std::move(content)),
                          .status = status};
}

} // namespace kestrelon
