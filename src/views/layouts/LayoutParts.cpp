/*
 * Supplies the surface, spacing, carousel and editing pieces that several layouts share, each
 * built from its arguments and the environment alone.
 */
#include "views/layouts/LayoutParts.h"

#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/Shapes.h"
#include "ui/Stacks.h"
#include "views/step/ActionsView.h"
#include "views/step/StepMetrics.h"

namespace kestrelon {

View stepSurface(const View& content, const NudgeTheme& theme) {
    // The background has to come before the clipping, or it would fill the corners that are cut
    // off.
    return content.background(theme.backgroundPrimaryColor).clipShape(RoundedRectangle(theme.cornerRadius));
}

View endsEditingWithoutDoneBar(const View& content, const Environment& env) {
    const auto endEditing = [state = env.object<NudgeKeyboardEditingState>()] {
        // A tap while nothing is being edited changes nothing.
        if (state->isEditingMode.peek())
            state->endEditing();
    };
    return content.onTapGesture(endEditing).environment<EndsEditingOnFocusLossKey>(true);
}

double titleSpacing(const NudgeTheme& theme, bool isFollowedByText) {
    return theme.paddingV2 && isFollowedByText ? 0 : theme.gaps;
}

View carouselFiller() {
    return ColorView(Qt::transparent).contentShape();
}

View carouselActions(NudgeActions& engagement, double spacing, const Environment& env) {
    // With a counter, a spacing of 10 and an edge padding of 16 leave 26 under the buttons;
    // without one there is no extra room.
    const double counterRoom = env.get<NudgeKey>().showStepCounter ? spacing + StepMetrics(env).edgePadding : 0;
    return View(ActionsView{engagement}).padding(Edge::bottom, counterRoom);
}

} // namespace kestrelon
