#pragma once

#include "debug/DebugStatus.h"
#include "ui/View.h"

namespace kestrelon {

// A box in the colours of a status, with a reason and what can be done about it.
struct StatusMessageView {
    DebugStatus status;
    QString message;
    View actionContent = {};
    bool isLoading = false; // A spinner in place of the status symbol.

    View body(const Environment& env) const;
};

} // namespace kestrelon
