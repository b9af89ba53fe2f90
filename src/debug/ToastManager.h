#pragma once

#include "debug/DebugStatus.h"
#include "platform/Subscription.h"

#include <memory>
#include <vector>

namespace kestrelon {

// The short messages at the top of the host's front window, which follow it into a modal dialog and back. The newest
// is the lowest.
class ToastManager {
public:
    static ToastManager& shared();

    // Any thread; returns at once. Without an active window the toast is dropped. `duration` is in seconds.
    void show(const QString& message, DebugStatus status, double duration);

private:
    struct Toast;

    ToastManager() = default;

    void presentToast(const QString& message, DebugStatus status, double duration);
    void dismissToast(Toast& toast);
    void restackToasts();
    void advanceToasts();
    void followFrontWindow();

    std::vector<std::shared_ptr<Toast>> activeToasts_;
    Subscription frames_;
    Subscription windowChanges_;
};

} // namespace kestrelon
