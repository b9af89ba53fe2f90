#pragma once

#include "debug/shared/DebugSupportContext.h"
#include "ui/View.h"

namespace kestrelon {

// The form whose three texts become a mail draft. Leaving it while it holds text has to be confirmed.
struct DebugBugReportView {
    DebugSupportContext debugContext;
    Callback onCloseOverlay; // Closes the whole sheet.

    View body(const Environment& env) const;
};

} // namespace kestrelon
