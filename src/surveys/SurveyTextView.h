#pragma once

#include "model/ContentBlock.h"
#include "surveys/TextInput.h"

namespace kestrelon {

// A question that is answered in writing, on several lines or on one. Each edit goes straight into the answer store.
View SurveyTextView(const SurveyTextBlock& block);
View SurveyTextShortView(const SurveyTextShortBlock& block);

// A themed text input and, under it, by how much its text exceeds the limit. The text is never cut.
struct SurveyTextField {
    TextInput input;

    View body(const Environment& env) const;
};

} // namespace kestrelon
