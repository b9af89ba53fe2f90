#include "presentation/EngagementWindow.h"

#include "platform/host/ViewController.h"
#include "platform/host/Views.h"

namespace kestrelon {
namespace {

class EngagementRootViewController final : public ViewController {
public:
    EngagementRootViewController() : ViewController("EngagementRootViewController") {
        setView(new PassThroughView);
        setTitle("KSN__EngagementRootView");
        setTag(view(), nudgeContainerTag);
    }
};

} // namespace

EngagementWindow::EngagementWindow(QWidget* scene)
    : scene_(scene), rootViewController_(std::make_unique<EngagementRootViewController>()) {
    addSubview(&rootView());
    attachTo(scene);
}

EngagementWindow::~EngagementWindow() {
    willBeDeleted.notify();
    detach();
}

PassThroughView& EngagementWindow::rootView() const {
    return *static_cast<PassThroughView*>(rootViewController_->view());
}

void EngagementWindow::present(ViewController& controller) {
    rootViewController_->addChild(&controller);
    rootView().addSubview(controller.view());
}

} // namespace kestrelon
