#pragma once

#include "platform/TaskQueue.h"

#include <memory>

namespace kestrelon {

class EngagementWindow;
class NudgeBackgroundView;

// The dimming of a nudge that has just gone, kept for a moment so that the next step can bring its own before the host
// shows through. A pin's dimming lies in the pin's own layer, which stays with it. Main thread only.
class LingeringBackground {
public:
    LingeringBackground();
    ~LingeringBackground();

    // In place of the one before. It takes no more taps, and goes by itself after its time, and then `onGone` runs.
    void hold(std::unique_ptr<NudgeBackgroundView> view, std::unique_ptr<EngagementWindow> layer, Task onGone);
    void remove();
    // The host is deleting the window that it lies in, and may delete it next: it is only let go of.
    void letGo();

    const NudgeBackgroundView* view() const { return view_.get(); }
    // Null unless it is a pin's.
    EngagementWindow* layer() const { return layer_.get(); }

private:
    // Before the view, which it holds.
    std::unique_ptr<EngagementWindow> layer_;
    Subscription layerDeletion_;
    std::unique_ptr<NudgeBackgroundView> view_;
    Subscription removal_;
};

} // namespace kestrelon
