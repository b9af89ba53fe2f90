#pragma once

#include "presentation/NudgeRenderRequest.h"
#include "presentation/StepContext.h"

namespace kestrelon {

class PresentationEngagement;

// A card step, as it is published for a declared anchor to draw.
struct CardNudgeContent {
    PresentationEngagement& engagement;
    NudgeRenderRequest request;
    // Belongs to the step and not to a view, so the answers outlast a page that the host builds anew.
    StepContext context;

    const CardFormFactor& card() const { return *request.formFactor().get<CardFormFactor>(); }
};

} // namespace kestrelon
