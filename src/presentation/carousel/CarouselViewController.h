#pragma once

#include "platform/host/ViewController.h"

namespace kestrelon {

class CarouselNavigationController;
class PresentationEngagement;
struct NudgeRenderRequest;

// Hosts all steps of a nudge as pages, in a HostingView. Once that is in the overlay it takes its own frame, follows
// the window's size, announces itself to screen readers and starts typing. The window manager dims what lies behind.
class CarouselViewController final : public ViewController {
public:
    CarouselViewController(PresentationEngagement& engagement, const NudgeRenderRequest& request);
    ~CarouselViewController() override;

    CarouselNavigationController& navigationController() const;
};

} // namespace kestrelon
