// The window manager: the debug toolbar and the element selector, which are never in use together.

#include "presentation/EngagementWindowManager.h"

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
    bringOverlayToFrontWindow();
    debugOverlayViewController_ = tools_.makeDebugOverlay();
    window_->present(*debugOverlayViewController_);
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
    if (!debugOverlayViewController_ || !window_)
        return logger()->log("Unable to bring debug overlay to front, debug overlay view controller is not active");
    window_->rootView().bringSubviewToFront(debugOverlayViewController_->view());
    logger()->log("Debug overlay brought to front successfully");
}

void EngagementWindowManager::showElementSelector(const QString& mobileScreenshotUUID, const QUrl& origin) {
    if (!tools_.makeElementSelector || !activeWindow())
        return logger()->warn("Unable to show element selector, unable to get root view controller from active window");
    // The engine answers by hiding the toolbar.
    if (debugOverlayViewController_)
        engagement_.stopDebugSession();
    logger()->log("Showing element selector");
    bringOverlayToFrontWindow();
    elementSelectorViewController_ = tools_.makeElementSelector(mobileScreenshotUUID, origin);
    window_->present(*elementSelectorViewController_);
    elementSelectorViewController_->showButton();
    logger()->log("Element selector shown successfully");
}

void EngagementWindowManager::hideElementSelector() {
    if (!elementSelectorViewController_)
        return logger()->warn("Unable to hide element selector, element selector view controller is not active");
    elementSelectorViewController_.reset();
}

} // namespace kestrelon
