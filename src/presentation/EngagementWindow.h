#pragma once

#include "platform/host/PassThroughView.h"

#include <memory>

namespace kestrelon {

class ViewController;

// The layer over one window of a scene in which nudges and tools are drawn. A click that lands on none of them goes
// through to the host.
class EngagementWindow final : public PassThroughView {
    Q_OBJECT

public:
    // Over `window`, one of the scene's windows; over the scene's own window without one.
    explicit EngagementWindow(QWidget* scene, QWidget* window = nullptr, OverlayLevel level = OverlayLevel::nudges);
    ~EngagementWindow() override;

    // Null once the host has deleted its window.
    QWidget* windowScene() const { return scene_; }
    // The host's window that the layer lies in. Null once the host has deleted it.
    QWidget* hostWindow() const { return hostWindow_; }

    // Takes all that the layer holds, in the state it is in, into another window. Our editor that has the focus keeps
    // it there.
    void moveTo(QWidget* window);

    PassThroughView& rootView() const;

    // Makes the controller a child of the root, with its view in front of all others.
    void present(ViewController& controller);

    // The window is still whole when it says so.
    Signal<> willBeDeleted;

private:
    QPointer<QWidget> scene_;
    QPointer<QWidget> hostWindow_;
    OverlayLevel level_;
    std::unique_ptr<ViewController> rootViewController_;
};

} // namespace kestrelon
