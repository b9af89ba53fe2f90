/*
 * Turns changes around a target into queued calls to the delegate. Observations are kept per
 * variant and replaced when it is tracked again.
 */
#include "targeting/TargetViewTracker.h"

#include "model/Nudge.h"
#include "platform/MainQueue.h"
#include "platform/host/Containers.h"
#include "platform/host/HostEvents.h"
#include "targeting/Visibility.h"

namespace kestrelon {

// The delegate's address sits in a shared box that only the tracker owns. Queued reports hold it
// weakly, so they do nothing once the tracker is gone.
TargetViewTracker::TargetViewTracker(TargetViewTrackerDelegate& delegate)
    : delegate_(std::make_shared<TargetViewTrackerDelegate*>(&delegate)) {}

void TargetViewTracker::track(QWidget* targetView, const Nudge& nudge) {
    stopTracking(nudge);
    // The nudge is copied, since reports can run after the caller's object has gone.
    const auto report = [weakDelegate = std::weak_ptr(delegate_), tracked = std::make_shared<const Nudge>(nudge)] {
        MainQueue::post([weakDelegate, tracked] {
            if (const auto delegate = weakDelegate.lock())
                (*delegate)->targetVisibilityChanged(*tracked);
        });
    };
    report();
    // Without a target there is nothing to observe, but the first report has already been queued.
    if (!targetView)
        return;
    // The answer is not needed, but its log lines tell a tester why a pin starts out hidden.
    isOnScreen(targetView);

    std::vector<Subscription>& observations = targetViews_[nudge.variantId];
    observations.push_back(observeFrame(targetView, report));
    for (QAbstractScrollArea* scrollView : enclosingScrollViews(targetView))
        observations.push_back(observeContentOffset(scrollView, report));
}

void TargetViewTracker::stopTracking(const Nudge& nudge) {
    targetViews_.erase(nudge.variantId);
}

} // namespace kestrelon
