#pragma once

#include "debug/shared/DebugSupportContext.h"
#include "ui/View.h"

namespace kestrelon {

// The page of the debug sheet that links to the documentation and leads to the bug report.
struct DebugSupportMenuView {
    DebugSupportContext debugContext;
    Callback onCloseOverlay; // Closes the whole sheet.

    View body(const Environment& env) const;
};

} // namespace kestrelon
