#pragma once

#include "platform/host/PassThroughView.h"

#include <memory>

namespace kestrelon {

class ViewController;

// The layer over one scene's window in which nudges and tools are drawn. A click that lands on none of them goes
// through to the host.
class EngagementWindow final : public PassThroughView {
    Q_OBJECT

public:
    explicit EngagementWindow(QWidget* scene);
    ~EngagementWindow() override;

    // Null once the host has deleted its window.
    QWidget* windowScene() const { return scene_; }

    PassThroughView& rootView() const;

    // Makes the controller a child of the root, with its view in front of all others.
    void present(ViewController& controller);

    // The window is still whole when it says so.
    Signal<> willBeDeleted;

private:
    QPointer<QWidget> scene_;
    std::unique_ptr<ViewController> rootViewController_;
};

} // namespace kestrelon
