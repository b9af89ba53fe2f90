#pragma once

#include "model/ContentBlock.h"
#include "ui/View.h"

namespace kestrelon {

// A list question: a dropdown, or rows of radio buttons or checkboxes.
struct SurveyListBlockView {
    SurveyListBlock block;

    View body(const Environment& env) const;
    bool operator==(const SurveyListBlockView&) const = default;
};

} // namespace kestrelon
