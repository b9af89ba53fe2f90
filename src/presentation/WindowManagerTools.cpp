// The window manager: the debug toolbar and the element selector, which are never in use together.

#include "presentation/EngagementWindowManager.h"

#include "platform/MainQueue.h"
#include "platform/host/Scenes.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindow.h"
#include "presentation/PresentationEngagement.h"
#include "support/DebugLogs.h"
#include "support/Logger.h"

namespace kestrelon {

void EngagementWindowManager::showDebugToolbar() {
    if (!tools_.makeDebugOverlay || !activeWindow())
        return logger()->warn("Unable to show debug toolbar, unable to get root view controller from active window");
    if (elementSelectorViewController_)
        hideElementSelector();
    if (debugOverlayViewController_)
        return logger()->debug("Debug toolbar already visible — skipping duplicate show");
    debugOverlayViewController_ = tools_.makeDebugOverlay();
    toolsLayer().present(*debugOverlayViewController_);
    setDebugLogsCapturing(true);
    debugOverlayViewController_->showButton();
    logger()->debug("Debug toolbar shown successfully");
}

void EngagementWindowManager::hideDebugToolbar() {
    if (!debugOverlayViewController_)
        return logger()->warn("Unable to hide debug toolbar, debug overlay view controller is not active");
    debugOverlayViewController_.reset();
    setDebugLogsCapturing(false);
}

void EngagementWindowManager::bringDebugOverlayToFront() {
    if (!debugOverlayViewController_ || !toolsWindow_)
        return logger()->log("Unable to bring debug overlay to front, debug overlay view controller is not active");
    toolsWindow_->rootView().bringSubviewToFront(debugOverlayViewController_->view());
    logger()->log("Debug overlay brought to front successfully");
}

void EngagementWindowManager::showElementSelector(const QString& mobileScreenshotUUID, const QUrl& origin) {
    if (!tools_.makeElementSelector || !activeWindow())
        return logger()->warn("Unable to show element selector, unable to get root view controller from active window");
    // The engine answers by hiding the toolbar.
    if (debugOverlayViewController_)
        engagement_.stopDebugSession();
    logger()->log("Showing element selector");
    elementSelectorViewController_ = tools_.makeElementSelector(mobileScreenshotUUID, origin);
    toolsLayer().present(*elementSelectorViewController_);
    elementSelectorViewController_->showButton();
    logger()->log("Element selector shown successfully");
}

EngagementWindow& EngagementWindowManager::toolsLayer() {
    if (!toolsWindow_) {
        QWidget* scene = window_->windowScene();
        toolsWindow_ = std::make_unique<EngagementWindow>(scene, frontWindow(sceneInFront()), OverlayLevel::tools);
        toolsWindowDeletion_ = toolsWindow_->willBeDeleted.connect([this] { hostIsDeletingToolsWindow(); });
    }
    return *toolsWindow_;
}

// Into the layer of the overlay's scene, or off the screen while there is no overlay. They keep their state.
void EngagementWindowManager::presentTools() {
    std::unique_ptr<EngagementWindow> earlier;
    if (toolsWindow_ && (!window_ || toolsWindow_->windowScene() != window_->windowScene())) {
        toolsWindowDeletion_.cancel();
        earlier = std::move(toolsWindow_);
    }
    for (OverlayToolController* tool : {debugOverlayViewController_.get(), elementSelectorViewController_.get()}) {
        if (tool && window_)
            toolsLayer().present(*tool);
        else if (tool)
            removeFromSuperview(tool->view());
    }
}

// As with the overlay: the host is deleting the children of the window that holds the tools, so they are let go of, and
// the toolbar comes back.
void EngagementWindowManager::hostIsDeletingToolsWindow() {
    mustRestoreToolbar_ |= debugOverlayViewController_ != nullptr;
    debugOverlayViewController_.reset();
    elementSelectorViewController_.reset();
    releaseDeletedLayer(toolsWindow_);
}

void EngagementWindowManager::hideElementSelector() {
    if (!elementSelectorViewController_)
        return logger()->warn("Unable to hide element selector, element selector view controller is not active");
    elementSelectorViewController_.reset();
}

} // namespace kestrelon
