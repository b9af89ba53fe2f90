/*
 * Draws the close button and tells the views around it which corner it belongs in and how much
 * room it takes. The button and its reported size rest on the same symbol size and theme padding,
 * so a change to one must be made in the other.
 */
#include "views/step/CloseView.h"

#include "platform/Localization.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/Controls.h"
#include "ui/Images.h"
#include "views/NudgeActions.h"

namespace kestrelon {

namespace {

constexpr double symbolSize = 12;

} // namespace

View CloseView::body(const Environment& env) const {
    const Nudge& nudge = env.get<NudgeKey>();
    if (!nudge.isDismissible)
        return EmptyView();

    const bool isTooltip = env.get<NudgeStepKey>().formFactor.is<TooltipFormFactor>();
    // Holds a copy of the nudge, but `engagement` only by reference, so that object must outlive
    // the button.
    const auto close = [&engagement = engagement, nudge, isTooltip] {
        isTooltip ? engagement.closeTooltipNudge(nudge) : engagement.dismissNudge(nudge);
    };
    const FormControlTheme& look = env.get<NudgeThemeKey>().iconButtonTertiary;
    return Button(close, Symbol("xmark")
                             .font(systemFont(symbolSize))
                             .frame({.width = symbolSize, .height = symbolSize})
                             .padding(look.padding)
                             .background(look.backgroundColor)
                             .foregroundColor(look.contentColor))
        .accessibilityLabel(localized("Close"));
}

Alignment closeButtonAlignment(const FormFactor& formFactor) {
    // A title at the end would meet a button in the trailing corner. A banner keeps the button
    // there whatever its title alignment.
    const bool isTitleTrailing =
        !formFactor.is<BannerFormFactor>() && formFactor.titleAlignment() == ContentAlignment::end;
    return isTitleTrailing ? Alignment::topLeading : Alignment::topTrailing;
}

double closeButtonSize(const Environment& env) {
    // With a padding of 6 the side is 12 + 2 * 6 = 24.
    return env.get<NudgeKey>().isDismissible ? symbolSize + 2 * env.get<NudgeThemeKey>().iconButtonTertiary.padding : 0;
}

} // namespace kestrelon
