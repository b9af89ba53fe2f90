// The window manager: the debug toolbar and the element selector, which are never in use together.

#include "presentation/EngagementWindowManager.h"

#include "platform/host/Scenes.h"
#include "presentation/EngagementWindow.h"
#include "presentation/PresentationEngagement.h"
#include "support/DebugLogs.h"
#include "support/Logger.h"

namespace kestrelon {

using Tool = ToolsLayer::Tool;

// Also called from recoverDeletedLayers, to bring the toolbar back after the host has deleted the
// layer that held it.
void EngagementWindowManager::showDebugToolbar() {
    // The factory is tested first, so that without one no window is created. activeWindow() may
    // build the overlay here, and once it returns non-null, window_ can be dereferenced below.
    if (!tools_.makeDebugOverlay || !activeWindow())
        return logger()->warn("Unable to show debug toolbar, unable to get root view controller from active window");
    if (toolsLayer_.get(Tool::selector))
        hideElementSelector();
    // A second show would build another overlay and lose the state of the one on screen.
    if (toolsLayer_.get(Tool::toolbar))
        return logger()->debug("Debug toolbar already visible — skipping duplicate show");
    // The scene is the overlay's, but the front window is that of the scene the user is in. The
    // two differ while a host's dialog holds the nudges behind it.
    toolsLayer_.show(Tool::toolbar, tools_.makeDebugOverlay(), window_->windowScene(), frontWindow(sceneInFront()));
    setDebugLogsCapturing(true);
    toolsLayer_.get(Tool::toolbar)->showButton();
    logger()->debug("Debug toolbar shown successfully");
}

void EngagementWindowManager::hideDebugToolbar() {
    if (!toolsLayer_.get(Tool::toolbar))
        return logger()->warn("Unable to hide debug toolbar, debug overlay view controller is not active");
    toolsLayer_.hide(Tool::toolbar);
    // Pairs with the start of capturing in showDebugToolbar; the early return above leaves
    // capturing as it was.
    setDebugLogsCapturing(false);
}

void EngagementWindowManager::bringDebugOverlayToFront() {
    if (!toolsLayer_.bringToFront(Tool::toolbar))
        return logger()->log("Unable to bring debug overlay to front, debug overlay view controller is not active");
    logger()->log("Debug overlay brought to front successfully");
}

// Unlike the toolbar, a selector that is already up does not stop a new one from being made, since
// each call brings its own screenshot UUID and origin.
void EngagementWindowManager::showElementSelector(const QString& mobileScreenshotUUID, const QUrl& origin) {
    if (!tools_.makeElementSelector || !activeWindow())
        return logger()->warn("Unable to show element selector, unable to get root view controller from active window");
    // The engine answers by hiding the toolbar.
    if (toolsLayer_.get(Tool::toolbar))
        engagement_.stopDebugSession();
    logger()->log("Showing element selector");
    toolsLayer_.show(Tool::selector, tools_.makeElementSelector(mobileScreenshotUUID, origin), window_->windowScene(),
                     frontWindow(sceneInFront()));
    toolsLayer_.get(Tool::selector)->showButton();
    logger()->log("Element selector shown successfully");
}

// The toolbar that gave way to the selector is not shown again here.
void EngagementWindowManager::hideElementSelector() {
    if (!toolsLayer_.get(Tool::selector))
        return logger()->warn("Unable to hide element selector, element selector view controller is not active");
    toolsLayer_.hide(Tool::selector);
}

// Into the layer of the overlay's scene, or off the screen while there is no overlay. They keep their state.
void EngagementWindowManager::presentTools() {
    // setWindow calls this just after replacing window_, which may now be null, and sceneInFront()
    // falls back on window_ when no scene is in the foreground.
    if (window_)
        toolsLayer_.moveToScene(window_->windowScene(), frontWindow(sceneInFront()));
    else
        toolsLayer_.moveToScene(nullptr, nullptr);
}

} // namespace kestrelon
