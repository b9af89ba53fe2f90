#include "presentation/EngagementWindow.h"

#include "platform/host/ViewController.h"
#include "platform/host/Views.h"

#include <QApplication>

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

EngagementWindow::EngagementWindow(QWidget* scene, QWidget* window, OverlayLevel level)
    : scene_(scene), level_(level), rootViewController_(std::make_unique<EngagementRootViewController>()) {
    addSubview(&rootView());
    moveTo(window ? window : scene);
}

EngagementWindow::~EngagementWindow() {
    willBeDeleted.notify();
    detach();
}

void EngagementWindow::moveTo(QWidget* window) {
    // The dialog that we follow has often taken the focus by now, but its window remembers where it was.
    const QPointer<QWidget> focused = hostWindow_ ? hostWindow_->focusWidget() : QApplication::focusWidget();
    const bool hasFocus = focused && isDescendant(focused, this);
    hostWindow_ = window;
    attachTo(window, level_);
    // Qt takes the focus from a widget that changes windows.
    if (hasFocus && focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

PassThroughView& EngagementWindow::rootView() const {
    return *static_cast<PassThroughView*>(rootViewController_->view());
}

void EngagementWindow::present(ViewController& controller) {
    rootViewController_->addChild(&controller);
    rootView().addSubview(controller.view());
}

} // namespace kestrelon
