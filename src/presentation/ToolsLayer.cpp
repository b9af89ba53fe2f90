/*
 * Keeps the two tools and their layer in step while the layer is made, moved between windows or
 * scenes, or deleted by the host. A tool is first stored in its slot and then presented in the
 * layer, which layer() makes on demand. Whoever takes the layer away must deal with its deletion
 * subscription as well, since that handler drops both tools.
 */
#include "presentation/ToolsLayer.h"

#include "platform/host/Scenes.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindow.h"

namespace kestrelon {

ToolsLayer::ToolsLayer() = default;
ToolsLayer::~ToolsLayer() = default;

void ToolsLayer::show(Tool tool, std::unique_ptr<OverlayToolController> controller, QWidget* scene, QWidget* front) {
    // A controller already in the slot is destroyed here, before the new one is presented.
    slot(tool) = std::move(controller);
    layer(scene, front).present(*slot(tool));
}

bool ToolsLayer::bringToFront(Tool tool) {
    if (!slot(tool) || !window_)
        return false;
    window_->rootView().bringSubviewToFront(slot(tool)->view());
    return true;
}

EngagementWindow& ToolsLayer::layer(QWidget* scene, QWidget* front) {
    if (!window_) {
        window_ = std::make_unique<EngagementWindow>(scene, front, OverlayLevel::tools);
        deletion_ = window_->willBeDeleted.connect([this] {
            const bool hadToolbar = dropTools();
            // The host is already deleting the window, so the pointer only gives up ownership;
            // resetting it would delete the window twice. The tools went first because their views
            // lie inside it.
            std::ignore = window_.release();
            if (onLayerDeleted)
                onLayerDeleted(hadToolbar);
        });
    }
    return *window_;
}

void ToolsLayer::follow(const QWidget* scene) {
    QWidget* current = window_ ? window_->hostWindow() : nullptr;
    if (QWidget* front = window_ ? frontWindowFor(current, scene) : nullptr; front && front != current)
        window_->moveTo(front);
}

void ToolsLayer::moveToScene(QWidget* scene, QWidget* front) {
    // The layer of another scene goes once the tools have moved out of it, which it would otherwise take along.
    std::unique_ptr<EngagementWindow> leaving;
    if (window_ && (!scene || window_->windowScene() != scene)) {
        // Ended first, so that the old layer's going is not taken for a deletion by the host,
        // which would drop the tools. With window_ empty, the loop below makes one new layer for
        // both.
        deletion_.cancel();
        leaving = std::move(window_);
    }
    for (OverlayToolController* tool : {toolbar_.get(), selector_.get()}) {
        if (tool && scene)
            layer(scene, front).present(*tool);
        else if (tool)
            removeFromSuperview(tool->view());
    }
}

bool ToolsLayer::letGo() {
    const bool hadToolbar = dropTools();
    // The handler must not run for this layer any more, so onLayerDeleted stays silent and the
    // caller learns of the toolbar from the result.
    deletion_.cancel();
    discard(window_.release());
    return hadToolbar;
}

bool ToolsLayer::dropTools() {
    const bool hadToolbar = toolbar_ != nullptr;
    toolbar_.reset();
    selector_.reset();
    return hadToolbar;
}

} // namespace kestrelon
