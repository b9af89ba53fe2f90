#pragma once

#include "presentation/NudgeRenderRequest.h"
#include "presentation/StepContext.h"
#include "support/Published.h"

namespace kestrelon {

class PresentationEngagement;

// The state of a carousel: the page it shows, the drag under way, and what its pages share. It tells the engine of the
// user's swipes and answers.
class CarouselPager {
public:
    CarouselPager(PresentationEngagement& engagement, const NudgeRenderRequest& request);

    PresentationEngagement& engagement;
    const Nudge nudge;
    const NudgeTheme theme;

    Published<int> currentStep;
    Published<double> dragOffset;

    int stepCount() const { return int(nudge.steps.size()); }
    // The pages share their answers and their editing state, but each types its own text once it is reached.
    const StepContext& context(int step) const { return contexts_.at(size_t(step)); }

    // Turns to a page without telling the engine. False, and no change, for a step that the nudge does not have.
    bool moveTo(int step);

    // To the next page (1) or the previous one (-1), as a swipe would. False, and no change, at either end.
    bool turn(int direction);

    // Both take the horizontal translation since the press, positive towards the trailing edge.
    void dragChanged(double translation);
    void dragEnded(double translation);

private:
    bool hasStep(int step) const { return step >= 0 && step < stepCount(); }
    int stepTowards(double translation) const;
    void sendStepChange(int step) const;
    void sendAnswer(const SurveyResponse& response) const;

    std::vector<StepContext> contexts_;
    Subscription answers_;
};

} // namespace kestrelon
