/*
 * Turns layouts, window changes, rotations and scrolling into one kind of report. Most sources set
 * a timer and report when it is due, while movement of content reports at once. All of them end in
 * notifyDelegate(), which drops the report while the monitor is paused or the application is
 * inactive. Going to the background pauses it, and becoming active resumes it after a delay.
 */
#include "observation/ViewHierarchyMonitor.h"

#include "observation/ViewControllerMonitor.h"
#include "platform/MainQueue.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Scenes.h"
#include "platform/host/ViewController.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

constexpr Seconds firstReportDelay = 100ms;
constexpr Seconds debounceInterval = 300ms;

} // namespace

void ViewHierarchyMonitor::startMonitoring(std::function<void()> delegate) {
    delegate_ = std::move(delegate);
    // A start in the background sends no first report; the resume on activation makes up for it.
    isPaused_ = !isApplicationActive();
    subscriptions_.push_back(hostEvents().hostingRootDidLayout.connect([this](const QWidget* view) {
        if (isHostingRootView(view))
            scheduleLayoutChange();
    }));
    logger()->debug(QString("Successfully swizzled UIView.layoutSubviews"));
    setUpObservers();
    logger()->debug(QString("Starting view hierarchy monitoring"));
    if (!isPaused_)
        firstReport_ = MainQueue::after(firstReportDelay, [this] { notifyDelegate(); });
}

// Layouts of the SDK's own controllers are left out, or showing a nudge could itself set off a
// report.
bool ViewHierarchyMonitor::isHostingRootView(const QWidget* view) {
    const ViewController* controller = viewControllerOf(view);
    return controller && controller->isHostingController() &&
           ViewControllerMonitor::shouldTrack(controller->typeName());
}

void ViewHierarchyMonitor::setUpObservers() {
    const HostEvents& events = hostEvents();
    subscriptions_.push_back(events.applicationDidEnterBackground.connect([this] { pause(); }));
    // Each source has a timer of its own, so a run of layouts does not put off the report due
    // after a rotation.
    subscriptions_.push_back(events.applicationDidBecomeActive.connect(
        [this] { activationDebounce_ = MainQueue::after(debounceInterval, [this] { resume(); }); }));
    subscriptions_.push_back(events.windowChanged.connect([this](WindowEvent event, const QWidget*) {
        if (event == WindowEvent::didBecomeKey)
            keyWindowDebounce_ = notifyAfterDebounce();
    }));
    subscriptions_.push_back(
        events.orientationDidChange.connect([this] { orientationDebounce_ = notifyAfterDebounce(); }));
    // What the user scrolls into sight must show while they look, so it waits for no rest.
    subscriptions_.push_back(events.contentDidMove.connect([this] { notifyDelegate(); }));
}

void ViewHierarchyMonitor::scheduleLayoutChange() {
    if (!isPaused_)
        layoutDebounce_ = notifyAfterDebounce();
}

void ViewHierarchyMonitor::pause() {
    if (std::exchange(isPaused_, true))
        return;
    // The other timers may still come due, but notifyDelegate() and resume() check the state
    // again.
    layoutDebounce_.cancel();
    logger()->debug(QString("Paused view hierarchy monitoring (app backgrounded)"));
}

void ViewHierarchyMonitor::resume() {
    // The host may have left the foreground during the 300 ms wait; the monitor then stays paused
    // until the next activation.
    if (!isPaused_ || !isApplicationActive())
        return;
    // Cleared before the report, which would otherwise be dropped. That report covers what changed
    // during the pause.
    isPaused_ = false;
    logger()->debug(QString("Resumed view hierarchy monitoring (app foregrounded)"));
    notifyDelegate();
}

Subscription ViewHierarchyMonitor::notifyAfterDebounce() {
    return MainQueue::after(debounceInterval, [this] { notifyDelegate(); });
}

// Every caller is a timer of the main queue, so no report is ever made from inside the host's own work.
void ViewHierarchyMonitor::notifyDelegate() const {
    if (!isPaused_ && isApplicationActive())
        delegate_();
}

} // namespace kestrelon
