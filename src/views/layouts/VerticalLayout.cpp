/*
 * Stacks the media, the title row and the blocks, with the buttons pinned under them. `standard`
 * and `carousel` build on the same parts and both use `above` to pin the buttons, but differ in
 * height limits, in padding and in having a close button. The stacks inside have no spacing of
 * their own, so the distances come from the top paddings in `headerRow` and `blocks`, which depend
 * on whether the theme has `paddingV2`.
 */
#include "views/layouts/VerticalLayout.h"

#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "ui/ScrollView.h"
#include "ui/Stacks.h"
#include "views/layouts/LayoutParts.h"
#include "views/shared/ReadableHeight.h"
#include "views/shared/RoundedCorner.h"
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
    const Environment& env;
    const NudgeStep& step = env.get<NudgeStepKey>();
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const StepMetrics metrics{env};

    // In a step that is higher than it may be, the column scrolls and the buttons stay in reach. While an answer is
    // being edited, its input takes the height that is left.
    View standard() const {
        // Normally the column keeps its full height and scrolls. During editing that is lifted, so
        // that it adapts to the height offered and the input can use what is left.
        const View content = FittingScrollView(column().fixedSize(false, !isKeyboardEditingLayout(env)))
                                 .frame({.maxHeight = metrics.stretchInFixedCard(), .alignment = Alignment::top});
        return FittingScrollView(
                   above(readableHeight(content, metrics.readableHeight), InlineFooterView{engagement}, metrics.gaps))
            .frame({.height = metrics.fixedCardHeight, .alignment = Alignment::top});
    }

    View carousel() const {
        // The page is padded as a whole, so its media is inset like the text; in `column` the
        // media reaches the card's edges.
        const View page = VStack({.spacing = 0}, {media(), headerRow(), blocks()});
        const View content =
            ScrollView({.showsIndicators = false}, page.padding(Edge::horizontal, metrics.edgePadding));
        return above(content, carouselActions(engagement, metrics.gaps, env), 0)
            .frame({.maxHeight = metrics.maxHeight});
    }

    View above(const View& content, const View& pinned, double spacing) const {
        // The buttons get padding at the sides and the bottom only; the distance above them is
        // `spacing`.
        return VStack({.spacing = spacing}, {content.layoutPriority(1),
                                             pinned.padding(Edge::horizontal | Edge::bottom, metrics.edgePadding)});
    }

    View column() const {
        const View text = VStack({.alignment = Alignment::leading, .spacing = 0}, {headerRow(), blocks()});
        // Without media there is nothing for this overlay to lie on, and `headerRow` shows the
        // close button instead, except in a modal.
        return VStack({.spacing = 0}, {media().overlay(CloseView{engagement}, Alignment::topTrailing),
                                       text.padding(Edge::horizontal, metrics.edgePadding)});
    }

    View media() const {
        if (!step.hasMedia())
            return EmptyView();
        // Only the top corners are rounded, as the title follows directly below.
        return View(MediaView{engagement}).clipShape(RoundedCorner(theme.formControlCornerRadius, Corner::top));
    }

    // A modal's close button lies on its media or nowhere.
    View headerRow() const {
        // With a `paddingV2` of 20, a title without media above it gets 20 and one below media
        // gets `gaps`. Without `paddingV2` it is 0, which the modal branch replaces with `gaps`.
        const double topPadding = !theme.paddingV2 ? 0 : step.hasMedia() ? theme.gaps : *theme.paddingV2;
        if (step.formFactor.is<ModalFormFactor>())
            return View(HeaderView{engagement}).padding(Edge::top, theme.paddingV2 ? topPadding : theme.gaps);

        const View close = metrics.isCarousel || step.hasMedia() ? EmptyView() : CloseView{engagement};
        // The spacer pushes the close button to the trailing edge, and top alignment keeps it
        // level with the first line of a long title.
        return HStack({.alignment = Alignment::top, .spacing = metrics.gaps}, {HeaderView{engagement}, Spacer(), close})
            .padding(Edge::top, topPadding);
    }

    View blocks() const {
        // This is the whole distance between title and blocks: with `paddingV2` it is 0 before a
        // text and `gaps` before anything else, and in other themes it is `padding`.
        const double contentTopPadding =
            theme.paddingV2 ? titleSpacing(theme, step.startsWithMarkdown(true)) : theme.padding;
        return View(OrderedContentView{engagement}).padding(Edge::top, contentTopPadding);
    }
};

} // namespace

View VerticalLayout::body(const Environment& env) const {
    const Arrangement arrangement{engagement, env};
    const View content = arrangement.metrics.isCarousel ? arrangement.carousel() : arrangement.standard();
    return stepSurface(content, arrangement.theme).with(endsEditingWithoutDoneBar, env);
}

} // namespace kestrelon
