#pragma once

#include "platform/Subscription.h"

#include <vector>

class QWidget;

namespace kestrelon {

// Reports that the host's content has come to rest after a layout, a change of key window or a rotation, and, within a
// frame, that the user has scrolled or moved a splitter. It is paused while the host is in the background.
class ViewHierarchyMonitor {
public:
    void startMonitoring(std::function<void()> delegate);

private:
    static bool isHostingRootView(const QWidget* view);

    void setUpObservers();
    void scheduleLayoutChange();
    void pause();
    void resume();
    Subscription notifyAfterDebounce();
    void notifyDelegate() const;

    std::function<void()> delegate_;
    bool isPaused_ = false;
    std::vector<Subscription> subscriptions_;
    Subscription firstReport_;
    Subscription layoutDebounce_;
    Subscription activationDebounce_;
    Subscription keyWindowDebounce_;
    Subscription orientationDebounce_;
};

} // namespace kestrelon
