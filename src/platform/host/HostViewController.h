#pragma once

#include "platform/host/ViewController.h"

namespace kestrelon {

// The controller derived for a widget of the host. It keeps no state: every answer is read from the widgets.
// Private to this folder: others use viewControllerOf() and owningViewController().
class HostViewController final : public ViewController {
public:
    // The same one for as long as the widget lives; null for an ordinary view.
    static HostViewController* derive(const QWidget* view);

    // A window, a container of pages, or a page. It asks only for classes, so it is safe inside any event.
    static bool isScreen(const QWidget* view);

    ViewController* parentController() const override;
    QList<ViewController*> childControllers() const override;
    Kind kind() const override;
    ViewController* shownChild() const override;
    QWidgetList bars() const override;
    QWidgetList navigationItemViews() const override;
    ViewController* presentedViewController() const override;
    ViewController* presentingViewController() const override;
    PresentationStyle presentationStyle() const override;
    bool isHostingController() const override;

private:
    explicit HostViewController(QWidget* view);
};

} // namespace kestrelon
