/*
 * Builds the step counter from the nudge, the step index and the theme in the environment, and
 * stacks it under the buttons for layouts that want both.
 */
#include "views/step/FooterView.h"

#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/Stacks.h"
#include "views/step/ActionsView.h"
#include "views/step/StepCounterView.h"

namespace kestrelon {

View FooterView::body(const Environment& env) const {
    const Nudge& nudge = env.get<NudgeKey>();
    if (!nudge.showStepCounter || nudge.isCarousel)
        return EmptyView();
    return StepCounterView(env.get<NudgeStepIndexKey>(), nudge.steps.size(), nudge.stepCounterFormat,
                           env.get<NudgeThemeKey>())
        .frame({.maxWidth = infinity});
}

View InlineFooterView::body(const Environment& env) const {
    // `ActionsView` keeps its defaults here: buttons in a column, with survey validation on.
    return VStack({.spacing = env.get<NudgeThemeKey>().gaps}, {ActionsView{engagement}, FooterView{}});
}

} // namespace kestrelon
