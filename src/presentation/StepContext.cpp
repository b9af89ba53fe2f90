/*
 * Seeds the state that one nudge's views share and hands it to them. The constructor makes a new
 * store, animation coordinator and editing state; wrap puts those same three into a view's
 * environment each time, so wrapping again keeps what the user has entered.
 */
#include "presentation/StepContext.h"

#include "model/SurveyResponseStore.h"
#include "presentation/NudgeRenderRequest.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "theme/ThemeModifiers.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

SurveyResponses answersOfStep(const NudgeRenderRequest& request) {
    SurveyResponses answers;
    for (const ContentBlock& block : request.step().content) {
        // Must be the key under which the request files its answers. Answers to other steps'
        // blocks are left out, and an unanswered block gets no entry rather than an empty one.
        const QString key = block.uuid().value_or(block.stableId());
        if (request.surveyResponses.contains(key))
            answers.insert(key, request.surveyResponses.value(key));
    }
    return answers;
}

} // namespace

StepContext::StepContext(const NudgeRenderRequest& request)
    : surveyResponseStore(std::make_shared<SurveyResponseStore>(answersOfStep(request))),
      textAnimationCoordinator(std::make_shared<TextAnimationCoordinator>()),
      keyboardEditingState(std::make_shared<NudgeKeyboardEditingState>()) {}

View StepContext::wrap(const View& content, const NudgeRenderRequest& request) const {
    return content.with(NudgeModifier, request.nudge)
        .with(NudgeStepModifier, request.step(), request.stepIndex)
        .with(NudgeThemeModifier, request.theme)
        .environmentObject(surveyResponseStore)
        .environmentObject(textAnimationCoordinator)
        .environmentObject(keyboardEditingState);
}

} // namespace kestrelon
