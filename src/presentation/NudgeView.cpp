/*
 * Builds a step's root view: a banner has a container of its own, the other form factors share one
 * template, and `containerFrame` bounds either. On the side, `body` subscribes to the answer store
 * and passes new answers to the engagement, with the verdict of `shouldAutoAdvance` on the step it
 * was built for.
 */
#include "presentation/NudgeView.h"

#include "model/SurveyResponseStore.h"
#include "presentation/PresentationEngagement.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "views/layouts/BannerView.h"
#include "views/step/NudgeLayoutTemplate.h"

namespace kestrelon {
namespace {

constexpr double bannerMaxHeight = 150;

Frame containerFrame(FormFactorType type, const Environment& env) {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    switch (type) {
    case FormFactorType::modal:
        break;
    case FormFactorType::popover:
    case FormFactorType::pin:
        // The editing layout gives the view the room above the keyboard, which a fixed width would
        // not fill.
        if (env.object<NudgeKeyboardEditingState>()->isEditingMode.get())
            return {.maxWidth = infinity, .maxHeight = infinity};
        return {.width = theme.popoverMaxContentWidth};
    case FormFactorType::banner:
        return {.maxHeight = bannerMaxHeight};
    case FormFactorType::tooltip:
        return {.width = theme.tooltipMaxWidth};
    case FormFactorType::card:
        return {.maxWidth = infinity};
    }
    return {};
}

Subscription relayAnswers(PresentationEngagement& engagement, const Environment& env) {
    // Variant and step are copied, so an answer is judged by the step that this subscription was
    // made for. The engagement is only referred to and has to outlive it.
    return env.object<SurveyResponseStore>()->lastUpdatedResponse.observe(
        [&engagement, variantId = env.get<NudgeKey>().variantId,
         step = env.get<NudgeStepKey>()](const std::optional<SurveyResponse>& response) {
            if (response)
                engagement.updateSurveyResponse(variantId, response, shouldAutoAdvance(step, *response));
        });
}

bool isChoice(const ContentBlock& block) {
    return block.is<SurveyRatingBlock>() || block.is<SurveyListBlock>();
}

} // namespace

View NudgeView::body(const Environment& env) const {
    // Renewed by every rebuild, which may bring another step or store.
    *env.stateObject([] { return std::make_shared<Subscription>(); }) = relayAnswers(engagement, env);

    const FormFactorType type = env.get<NudgeStepKey>().formFactor.type();
    const View container =
        type == FormFactorType::banner ? View(BannerView{engagement}) : View(NudgeLayoutTemplate{engagement});
    return container.frame(containerFrame(type, env));
}

bool shouldAutoAdvance(const NudgeStep& step, const SurveyResponse& response) {
    // One rating beside a text qualifies; two ratings, or a rating with a button, do not. Past
    // this check `find_if` is sure to find a block.
    if (std::ranges::any_of(step.content, &ContentBlock::is<ButtonBlock>) ||
        std::ranges::count_if(step.content, isChoice) != 1)
        return false;
    const ContentBlock& choice = *std::ranges::find_if(step.content, isChoice);
    const auto* list = choice.get<SurveyListBlock>();
    // An answer to another block of the step must not move it on. A rating leaves `list` null and
    // needs only the matching id.
    return choice.uuid() == response.blockId() && (!list || list->meta.listType == "single");
}

} // namespace kestrelon
