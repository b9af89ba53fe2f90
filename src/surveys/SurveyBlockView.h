#pragma once

#include "model/ContentBlock.h"
#include "ui/View.h"

namespace kestrelon {

// One survey question: its label and the control of its kind. Any other block shows nothing.
// Needs a `SurveyResponseStore` and a `NudgeKeyboardEditingState` in its environment.
struct SurveyBlockView {
    ContentBlock block;

    View body(const Environment& env) const;
    bool operator==(const SurveyBlockView&) const = default;
};

} // namespace kestrelon
