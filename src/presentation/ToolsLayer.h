#pragma once

#include "platform/TaskQueue.h"
#include "presentation/OverlayToolController.h"

#include <memory>

namespace kestrelon {

class EngagementWindow;

// The debug toolbar and the element selector, and the layer of their own in which they lie in front of the nudges, in
// the window in front. The layer is made when a tool first needs it. Main thread only.
class ToolsLayer {
public:
    ToolsLayer();
    ~ToolsLayer();

    enum class Tool { toolbar, selector };

    // Null while the tool is hidden.
    OverlayToolController* get(Tool tool) const { return slot(tool).get(); }
    bool isEmpty() const { return !toolbar_ && !selector_; }
    // Into the layer, which is made over `front`, one of the windows of `scene`, when there is none.
    void show(Tool tool, std::unique_ptr<OverlayToolController> controller, QWidget* scene, QWidget* front);
    void hide(Tool tool) { slot(tool).reset(); }
    // False without the tool or the layer.
    bool bringToFront(Tool tool);

    // Into the front window of the scene when the layer's own has gone, is hidden or is blocked by a modal dialog.
    void follow(const QWidget* scene);
    // Into a layer of `scene`, or off the screen without one; the tools keep their state.
    void moveToScene(QWidget* scene, QWidget* front);
    // The host is deleting the window of the overlay, and may delete the layer next: the tools go and it is let go of.
    // Whether the toolbar was shown.
    bool letGo();

    // The host has deleted the window that holds the layer, and the tools with it. Whether the toolbar was shown.
    std::function<void(bool hadToolbar)> onLayerDeleted;

private:
    std::unique_ptr<OverlayToolController>& slot(Tool tool) { return tool == Tool::toolbar ? toolbar_ : selector_; }
    const std::unique_ptr<OverlayToolController>& slot(Tool tool) const {
        return tool == Tool::toolbar ? toolbar_ : selector_;
    }
    EngagementWindow& layer(QWidget* scene, QWidget* front);
    bool dropTools();

    // Before the tools, whose views it holds.
    std::unique_ptr<EngagementWindow> window_;
    Subscription deletion_;
    std::unique_ptr<OverlayToolController> toolbar_;
    std::unique_ptr<OverlayToolController> selector_;
};

} // namespace kestrelon
