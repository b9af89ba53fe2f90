#pragma once

#include "debug/DebugStatus.h"
#include "ui/View.h"

namespace kestrelon {

// The card of one toast.
struct ToastView {
    QString message;
    DebugStatus status;
    Callback onDismiss;
    // For a window too low for all of it.
    std::optional<int> lineLimit = {};

    View body(const Environment& env) const;
};

// What lies under the card. It is a view of its own, so that the clicks on it can go through to the host.
struct ToastShadow {
    // How far it reaches beyond the card.
    static constexpr int reach = 28;

    View body(const Environment& env) const;
};

} // namespace kestrelon
