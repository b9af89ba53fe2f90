#pragma once

#include "platform/Subscription.h"

#include <QString>

namespace kestrelon {

class ViewController;

// Reports every window of the host's that comes, goes, or gains or loses the focus. The overlay is none of them.
class WindowMonitor {
public:
    using Delegate = std::function<void(const QString& event, const QString& screenName)>;

    void startMonitoring(Delegate delegate);

private:
    Subscription subscription_;
};

// "home" for a main window that shows a HomeViewController.
QString screenName(const ViewController& controller);

// "Window Key Assigned" for "window_key_assigned".
QString snakeCaseToTitle(const QString& text);

} // namespace kestrelon
