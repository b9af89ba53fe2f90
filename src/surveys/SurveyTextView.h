#pragma once

#include "surveys/TextInput.h"

namespace kestrelon {

// A question that is answered in writing, on one line or several. Each edit goes straight into the answer store.
struct SurveyTextView {
    QString blockId;
    QString prompt;
    bool isMultiline = false;

    View body(const Environment& env) const;
    bool operator==(const SurveyTextView&) const = default;
};

// A themed text input and, under it, by how much its text exceeds the limit. The text is never cut.
struct SurveyTextField {
    TextInput input;

    View body(const Environment& env) const;
};

} // namespace kestrelon
