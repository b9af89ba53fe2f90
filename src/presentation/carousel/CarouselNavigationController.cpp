/*
 * Logs each requested step, then passes it to the handler; with none set, the request ends there.
 */
#include "presentation/carousel/CarouselNavigationController.h"

#include "support/Logger.h"

namespace kestrelon {

void CarouselNavigationController::navigate(int toStep) const {
    logger()->log(QString("Navigating to step %1 in carousel nudge").arg(toStep));
    if (navigateToStepHandler)
        navigateToStepHandler(toStep);
}

} // namespace kestrelon
