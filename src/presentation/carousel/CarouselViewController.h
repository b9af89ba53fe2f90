#pragma once

#include "platform/host/ViewController.h"
#include "presentation/carousel/CarouselNavigationController.h"

namespace kestrelon {

class HostingView;
class PresentationEngagement;
struct NudgeRenderRequest;

// Hosts all steps of a nudge as pages, in a HostingView. Once that is in the overlay it takes its own frame, follows
// the window's size, announces itself to screen readers and starts typing. The window manager dims what lies behind.
class CarouselViewController final : public ViewController {
public:
    CarouselViewController(PresentationEngagement& engagement, const NudgeRenderRequest& request);
    ~CarouselViewController() override;

    CarouselNavigationController& navigationController() { return navigationController_; }

protected:
    void viewDidAppear() override;
    void viewDidLayoutSubviews() override;

private:
    HostingView* hostingView() const;
    void layoutCarousel();

    const std::optional<double> maxHeight_;
    CarouselNavigationController navigationController_;
    Subscription screenChanges_;
    Subscription keyboardChanges_;
};

} // namespace kestrelon
