/*
 * Picks the layout view for the current step; a form factor that names no layout counts as
 * classic, and showcase is the classic layout in another order.
 */
#include "views/layouts/StepLayout.h"

#include "surveys/StepEnvironment.h"
#include "views/layouts/ClassicLayout.h"
#include "views/layouts/HorizontalLayout.h"
#include "views/layouts/VerticalLayout.h"

namespace kestrelon {

View StepLayout::body(const Environment& env) const {
    switch (env.get<NudgeStepKey>().formFactor.layout().value_or(NudgeStepLayout::classic)) {
    case NudgeStepLayout::horizontal:
        return HorizontalLayout{engagement};
    case NudgeStepLayout::vertical:
        return VerticalLayout{engagement};
    case NudgeStepLayout::showcase:
        return ClassicLayout{engagement, ContentLayoutOrder::showcase};
    // Leaves the switch for the return below, which a value outside the enum would reach too.
    case NudgeStepLayout::classic:
        break;
    }
    return ClassicLayout{engagement, ContentLayoutOrder::classic};
}

} // namespace kestrelon
