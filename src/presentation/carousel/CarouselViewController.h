#pragma once

#include "presentation/NudgeHostingController.h"
#include "presentation/carousel/CarouselNavigationController.h"

namespace kestrelon {

class CarouselPager;
class PresentationEngagement;

// Hosts all steps of a nudge as pages, in a HostingView. Once that is in the overlay it takes its own frame, follows
// the window's size, announces itself to screen readers and starts typing. The window manager dims what lies behind.
// The arrow and Page keys turn the pages as a swipe does.
class CarouselViewController final : public NudgeHostingController {
public:
    CarouselViewController(PresentationEngagement& engagement, const NudgeRenderRequest& request);
    ~CarouselViewController() override;

    CarouselNavigationController& navigationController() { return navigationController_; }
    NudgeRenderRequest currentRequest() const override;

protected:
    void viewDidAppear() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutCarousel();

    class PageKeys;

    const std::shared_ptr<CarouselPager> pager_;
    std::unique_ptr<PageKeys> pageKeys_;
    CarouselNavigationController navigationController_;
    Subscription screenChanges_;
    Subscription keyboardChanges_;
};

} // namespace kestrelon
