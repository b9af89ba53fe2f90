#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeKeyboardEditingState;
class SurveyResponseStore;
class TextAnimationCoordinator;
struct NudgeRenderRequest;

// The objects that the views of one nudge on screen share. Copies share them too.
struct StepContext {
    // The store starts with the request's answers to the questions of its step.
    explicit StepContext(const NudgeRenderRequest& request);

    // Puts the request's nudge, step and theme and these objects into the environment of `content`.
    View wrap(const View& content, const NudgeRenderRequest& request) const;

    std::shared_ptr<SurveyResponseStore> surveyResponseStore;
    std::shared_ptr<TextAnimationCoordinator> textAnimationCoordinator;
    std::shared_ptr<NudgeKeyboardEditingState> keyboardEditingState;
};

} // namespace kestrelon
