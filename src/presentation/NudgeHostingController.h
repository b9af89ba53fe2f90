#pragma once

#include "platform/host/ViewController.h"
#include "presentation/NudgeRenderRequest.h"

namespace kestrelon {

class HostingView;

// What a single step and a carousel have in common: one hosting view, which the window manager may have to build
// again in another window.
class NudgeHostingController : public ViewController {
public:
    ~NudgeHostingController() override;

    // Null once the host has deleted it, along with a card's page.
    HostingView* hostingView() const;

    // A request that shows the same again, with all that the user has done since.
    virtual NudgeRenderRequest currentRequest() const = 0;

protected:
    explicit NudgeHostingController(QString typeName);

    // The view is deleted later than its controller, and must not call back until then. A subclass whose members the
    // view calls does this first in its own destructor.
    void clearHostingView();
};

} // namespace kestrelon
