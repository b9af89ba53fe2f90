/*
 * Gives a controller its hosting view, tagged as part of a nudge, and empties that view and its
 * callbacks before the controller goes.
 */
#include "presentation/NudgeHostingController.h"

#include "platform/host/Views.h"
#include "ui/HostingView.h"

namespace kestrelon {

NudgeHostingController::NudgeHostingController(QString typeName) : ViewController(std::move(typeName)) {
    setView(new HostingView);
    setTag(view(), nudgeContainerTag);
}

NudgeHostingController::~NudgeHostingController() {
    clearHostingView();
}

HostingView* NudgeHostingController::hostingView() const {
    // The cast relies on the view that the constructor has set.
    return static_cast<HostingView*>(view());
}

void NudgeHostingController::clearHostingView() {
    if (!view())
        return;
    hostingView()->onIdealSizeChange = nullptr;
    hostingView()->onEscape = nullptr;
    hostingView()->spokenName = nullptr;
    hostingView()->setRootView({});
}

} // namespace kestrelon
