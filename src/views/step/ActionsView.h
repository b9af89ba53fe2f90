#pragma once

#include "model/SurveyResponse.h"
#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The step's buttons, primary ones first. They stay hidden while the step's text is being typed.
struct ActionsView {
    NudgeActions& engagement;
    bool stackActionsHorizontally = false;
    // Holds the buttons back while a required answer is missing or any answer is too long, except those that snooze
    // or go back.
    bool applySurveyValidation = true;

    View body(const Environment& env) const;
};

// Whether any text of any answer has more than `maxAnswerLength` graphemes.
bool hasOverlongTextAnswer(const SurveyResponses& responses);

} // namespace kestrelon
