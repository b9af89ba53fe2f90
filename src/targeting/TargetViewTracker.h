#pragma once

#include "platform/Subscription.h"

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace kestrelon {

struct Nudge;

class TargetViewTrackerDelegate {
public:
    virtual ~TargetViewTrackerDelegate() = default;

    // The nudge's target may have moved, come or gone.
    virtual void targetVisibilityChanged(const Nudge& nudge) = 0;
};

// Follows the targets of the anchored nudges on screen. The delegate is called from the main queue, once for every
// change and never from inside track(). It owns the tracker: calls that are still pending end with it.
class TargetViewTracker {
public:
    explicit TargetViewTracker(TargetViewTrackerDelegate& delegate);

    // Replaces the tracking of the same variant. Reports once right away, then whenever the target's frame changes,
    // it is shown, hidden or deleted, or a scroll view around it scrolls.
    void track(QWidget* targetView, const Nudge& nudge);

    // Reports that are already on their way still arrive.
    void stopTracking(const Nudge& nudge);

private:
    std::shared_ptr<TargetViewTrackerDelegate*> delegate_;
    // By variant id.
    std::map<long long, std::vector<Subscription>> targetViews_;
};

} // namespace kestrelon
