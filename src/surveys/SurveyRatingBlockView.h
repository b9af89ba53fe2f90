#pragma once

#include "model/ContentBlock.h"
#include "ui/View.h"

namespace kestrelon {

// A rating question. It shows the answer that the store holds, and every click writes one.
struct SurveyRatingBlockView {
    SurveyRatingBlock block;

    View body(const Environment& env) const;
    bool operator==(const SurveyRatingBlockView&) const = default;
};

} // namespace kestrelon
