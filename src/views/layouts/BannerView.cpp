/*
 * Builds a banner from title, text, buttons and a close button, and places its card in the space
 * offered. `body` shows nothing unless the step has a banner form factor; otherwise an
 * `Arrangement` reads what it needs from the environment and `card` chooses between a stack and a
 * row. Both use the same `actions` view and differ in how they make room for the close button.
 */
#include "views/layouts/BannerView.h"

#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/ScrollView.h"
#include "ui/Stacks.h"
#include "views/layouts/LayoutParts.h"
#include "views/shared/DisplayType.h"
#include "views/step/ActionsView.h"
#include "views/step/CloseView.h"
#include "views/step/HeaderView.h"
#include "views/step/Sections.h"

namespace kestrelon {

namespace {

constexpr double maxStackedActionsWidth = 280;

// One evaluation of the banner. Where its height limit is too tight the text scrolls, so that the buttons stay whole.
struct Arrangement {
    NudgeActions& engagement;
    const Environment& env;
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const DisplayType displayType = currentDisplayType(env.traits());
    const bool isVerticalLayout = env.get<NudgeStepKey>().formFactor.layout() == NudgeStepLayout::vertical;
    // No questions are shown here, so the buttons have no answers to validate.
    const View actions =
        ActionsView{.engagement = engagement, .stackActionsHorizontally = true, .applySurveyValidation = false};

    View card() const {
        // A phone held upright stacks in any case. A phone in landscape gets the row, unless the
        // step asks for the vertical layout.
        const View content = isVerticalLayout || displayType == DisplayType::phone ? stacked() : row();
        return stepSurface(content.frame({.maxWidth = infinity}).padding(theme.padding), theme)
            .shadow(QColor::fromRgbF(0, 0, 0, 0.2F), 5, {0, 2});
    }

    View stacked() const {
        // In the vertical layout the buttons stop at 280; on an upright phone they may take the
        // full width.
        const double actionsWidth = isVerticalLayout ? maxStackedActionsWidth : infinity;
        // The close button is an overlay and takes no room in the stack, so its size is handed to
        // the header, which has to keep clear of it.
        return VStack({.spacing = theme.gaps},
                      {textColumn(closeButtonSize(env)).layoutPriority(1), actions.frame({.maxWidth = actionsWidth})})
            .overlay(CloseView{engagement}, Alignment::topTrailing);
    }

    View row() const {
        const CloseView close{engagement};
        // Here the close button has its own place in the row, hence an overlap of 0.
        if (displayType == DisplayType::phoneLandscape)
            return HStack({.spacing = theme.gaps}, {textColumn(0), actions, close});
        // The two spacers hold the title, text and buttons together in the middle and push the
        // close button to the end.
        return HStack({.spacing = theme.gaps}, {Spacer(), HeaderView{engagement},
                                                FittingScrollView(ContentView{engagement}), actions, Spacer(), close});
    }

    View textColumn(double closeButtonOverlap) const {
        return FittingScrollView(
            VStack({.spacing = theme.gaps}, {HeaderView{engagement, closeButtonOverlap}, ContentView{engagement}}));
    }
};

} // namespace

View BannerView::body(const Environment& env) const {
    const auto* banner = env.get<NudgeStepKey>().formFactor.get<BannerFormFactor>();
    if (!banner)
        return EmptyView();
    const Alignment alignment = banner->position == BannerPosition::bottom ? Alignment::bottom : Alignment::center;
    return Arrangement{engagement, env}.card().frame(
        {.maxWidth = infinity, .maxHeight = infinity, .alignment = alignment});
}

} // namespace kestrelon
