#pragma once

#include "platform/host/ViewController.h"

#include <QUrl>

#include <memory>

namespace kestrelon {

// A tool that floats in the overlay: the debug toolbar or the element selector. Its view is a PassThroughView, which
// may be moved to another window. Hiding the tool destroys its controller, which must end whatever it has started.
class OverlayToolController : public ViewController {
public:
    using ViewController::ViewController;

    // Called once, when the view is in the overlay.
    virtual void showButton() = 0;
};

// How the window manager makes the tools, which are built on top of it. A tool without a maker cannot be shown.
struct OverlayToolFactories {
    std::function<std::unique_ptr<OverlayToolController>()> makeDebugOverlay = {};
    std::function<std::unique_ptr<OverlayToolController>(const QString& mobileScreenshotUUID, const QUrl& origin)>
        makeElementSelector = {};
};

} // namespace kestrelon
