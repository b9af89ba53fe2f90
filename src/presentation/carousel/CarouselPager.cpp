/*
 * Keeps the current page and the drag offset of a carousel, and reports to the engine. Swipes and
 * turn() go through moveTo(), which changes the page silently, and report only once it has
 * succeeded. Answers from the shared store are forwarded as they arrive.
 */
#include "presentation/carousel/CarouselPager.h"

#include "engine/ContextManager.h"
#include "model/SurveyResponseStore.h"
#include "presentation/NudgeView.h"
#include "presentation/PresentationEngagement.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

constexpr double pageChangeThreshold = 50;

void animated(const std::function<void()>& change) {
    withAnimation(Animation::easeInOut(0.3), change);
}

} // namespace

CarouselPager::CarouselPager(PresentationEngagement& engagement, const NudgeRenderRequest& request)
    : engagement(engagement), nudge(request.nudge), theme(request.theme), currentStep(request.stepIndex),
      contexts_(size_t(stepCount()), StepContext(request)) {
    // Not only those of the first page to show.
    context(0).surveyResponseStore->responses.set(request.surveyResponses);
    // The contexts start as copies of one, so each page needs a coordinator of its own here before
    // the first page's text starts.
    for (StepContext& page : contexts_)
        page.textAnimationCoordinator = std::make_shared<TextAnimationCoordinator>();
    context(request.stepIndex).textAnimationCoordinator->start();
    answers_ = context(0).surveyResponseStore->lastUpdatedResponse.observe(
        [this](const std::optional<SurveyResponse>& response) {
            if (response)
                sendAnswer(*response);
        });
}

bool CarouselPager::moveTo(int step) {
    if (!hasStep(step))
        return false;
    // The engine echoes each swipe, by which time the user may be typing or dragging again.
    if (step == currentStep.peek())
        return true;
    if (NudgeKeyboardEditingState& editing = *context(step).keyboardEditingState; editing.isEditingMode.peek())
        editing.endEditing();
    // Page and offset change in one animation, so the row glides on from where the drag left it:
    // at width 400, from -60 to -400.
    animated([&] {
        currentStep.set(step);
        dragOffset.set(0);
    });
    context(step).textAnimationCoordinator->start();
    return true;
}

bool CarouselPager::turn(int direction) {
    const int step = currentStep.peek() + direction;
    // moveTo() also returns true for the current page, so a direction of 0 is caught first and
    // reports nothing.
    if (step == currentStep.peek() || !moveTo(step))
        return false;
    sendStepChange(step);
    return true;
}

int CarouselPager::stepTowards(double translation) const {
    return currentStep.peek() + (translation > 0 ? -1 : 1);
}

void CarouselPager::dragChanged(double translation) {
    // A drag past either end leaves the row still: on page 0, a translation of 30 leads to step
    // -1, so the offset stays 0.
    dragOffset.set(hasStep(stepTowards(translation)) ? translation : 0);
}

void CarouselPager::dragEnded(double translation) {
    const int step = stepTowards(translation);
    // Exactly 50 still springs back. On page 1, a translation of 60 turns to page 0, and -60 to
    // page 2 if there is one.
    if (std::abs(translation) > pageChangeThreshold && moveTo(step))
        sendStepChange(step);
    else
        animated([this] { dragOffset.set(0); });
}

void CarouselPager::sendStepChange(int step) const {
    engagement.contextManager().evaluate(
        QString(R"(globalThis.nudgeActions.execNudgeAction(%1, {"type":"go_to_step","value":%2}, null))")
            .arg(nudge.variantId)
            .arg(step));
}

void CarouselPager::sendAnswer(const SurveyResponse& response) const {
    // Whether to advance is judged by the page on show when the answer arrives.
    engagement.updateSurveyResponse(nudge.variantId, response,
                                    shouldAutoAdvance(nudge.steps.at(currentStep.peek()), response));
}

} // namespace kestrelon
