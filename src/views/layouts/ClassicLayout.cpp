/*
 * Lays out a step as one column, in a standard form and in a reduced one for typing an answer;
 * `body` chooses between them at each evaluation. The standard form puts `contentColumn` in a
 * scroll view above `bottomSection`. The showcase order changes two things: where the media stands
 * and which view supplies the buttons. As a page of a carousel, the layout drops its close button
 * and puts a filler above the buttons.
 */
#include "views/layouts/ClassicLayout.h"

#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "surveys/TextInput.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "ui/Controls.h"
#include "ui/ScrollView.h"
#include "ui/Stacks.h"
#include "ui/Text.h"
#include "views/layouts/LayoutParts.h"
#include "views/shared/ReadableHeight.h"
#include "views/step/ActionsView.h"
#include "views/step/CloseView.h"
#include "views/step/FooterView.h"
#include "views/step/HeaderView.h"
#include "views/step/Sections.h"
#include "views/step/StepMetrics.h"

namespace kestrelon {

namespace {

// One evaluation of the layout.
struct Arrangement {
    NudgeActions& engagement;
    bool isShowcase;
    // The members below are initialised from `env` in the order of their declaration, so it has to
    // stay above them.
    const Environment& env;
    const NudgeStep& step = env.get<NudgeStepKey>();
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const StepMetrics metrics{env};

    View editing() const {
        // By keyboard, the focus goes on to what follows the input among the step's controls.
        const auto finish = [state = env.object<NudgeKeyboardEditingState>(),
                             continueFocus = env.get<FocusContinuationKey>()] {
            // The focused block's id is read before `endEditing` is called, because the focus
            // moves on from that block's input. Without a focused block, editing simply ends.
            if (const std::optional<QString> edited = state->focusedBlockId.peek())
                continueFocus(textInputIdentifier(*edited), true, true);
            state->endEditing();
        };
        const View done =
            Button(finish, LocalizedText("Done")
                               .font(resolveFont(theme.fontFamily, theme.fontWeightSemiBold, theme.fontSizeBase))
                               .foregroundColor(theme.accentColor));
        // Used twice: the question spreads over the height that the bar and the title leave, and
        // the whole column over the space offered, both held at the top.
        const Frame filling{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top};
        return VStack({.alignment = Alignment::leading, .spacing = metrics.gaps},
                      {HStack({Spacer(), done}), HeaderView{engagement},
                       View(SurveyView{}).frame(filling).layoutPriority(1)})
            .padding(metrics.edgePadding)
            .frame(filling);
    }

    View standard() const {
        // Only the height is fixed: the column keeps its full height and scrolls instead of being
        // squeezed, while its width still follows the offer.
        const View content = FittingScrollView(contentColumn().fixedSize(false, true))
                                 .frame({.maxHeight = metrics.stretchInFixedCard(), .alignment = Alignment::top});
        const View close = metrics.isCarousel ? EmptyView() : CloseView{engagement};
        const View column =
            VStack({.spacing = metrics.gaps}, {readableHeight(content, metrics.readableHeight).layoutPriority(1),
                                               metrics.isCarousel ? carouselFiller() : EmptyView(), bottomSection()});
        // This outer scroll view takes over where the column as a whole, buttons included, is
        // higher than `maxHeight`. The close button is laid over it from outside, so it does not
        // scroll away.
        return FittingScrollView(column)
            .frame({.maxWidth = infinity,
                    .minHeight = metrics.fixedCardHeight,
                    .maxHeight = metrics.maxHeight,
                    .alignment = Alignment::top})
            .overlay(close.padding(closeButtonPadding()), closeButtonAlignment(step.formFactor));
    }

    View contentColumn() const {
        // Media that is shown here is left out of `OrderedContentView` below by `includeMedia`, so
        // that it does not appear twice.
        const bool showsMedia = isShowcase && step.hasMedia();
        // A text counts as following the title only if no media stands between them; otherwise the
        // normal gap stays.
        const double contentSpacing = titleSpacing(theme, step.startsWithMarkdown(false) && !showsMedia);
        return VStack({.alignment = Alignment::leading, .spacing = contentSpacing},
                      {HeaderView{engagement, closeButtonOverlap(), closeButtonAlignment(step.formFactor)},
                       showsMedia ? MediaView{engagement} : EmptyView(),
                       OrderedContentView{.engagement = engagement, .includeMedia = !isShowcase}})
            .padding(Edge::horizontal | Edge::top, metrics.edgePadding);
    }

    View bottomSection() const {
        // A step counter or a single button block is enough to earn the bottom padding. Without
        // either, the section adds no empty strip under the content.
        const bool hasBottomSectionContent =
            env.get<NudgeKey>().showStepCounter ||
            std::any_of(step.content.begin(), step.content.end(), std::mem_fn(&ContentBlock::is<ButtonBlock>));
        return actionsAndFooter()
            .padding(Edge::horizontal, metrics.edgePadding)
            .padding(Edge::bottom, hasBottomSectionContent ? metrics.edgePadding : 0);
    }

    View actionsAndFooter() const {
        // Tested before the carousel, so a showcase page in a carousel also gets the inline
        // footer.
        if (isShowcase)
            return InlineFooterView{engagement};
        if (metrics.isCarousel)
            return carouselActions(engagement, defaultSpacing, env);
        return VStack({ActionsView{engagement}, FooterView{}});
    }

    // A `paddingV2` of 20 gives 12. One of 5 would give -3 and is held at 0, as is a theme without
    // the value.
    double closeButtonPadding() const { return std::max(0.0, theme.paddingV2.value_or(0) - 8); }

    double closeButtonOverlap() const {
        // The header already lies inside the edge padding, so only the rest of the button's reach
        // counts: a size of 40, a padding of 12 and an edge padding of 16 make 36. Without a
        // button the result is 0 rather than a negative number.
        const double size = closeButtonSize(env);
        return size > 0 ? size + closeButtonPadding() - metrics.edgePadding : 0;
    }
};

} // namespace

View ClassicLayout::body(const Environment& env) const {
    const Arrangement arrangement{engagement, contentLayout == ContentLayoutOrder::showcase, env};
    return isKeyboardEditingLayout(env) ? arrangement.editing() : arrangement.standard();
}

} // namespace kestrelon
