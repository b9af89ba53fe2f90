/*
 * Sets the step's media beside everything else, in two columns of equal width. The row asks for a
 * media column at both ends, and at most one of them yields a view, so no separate code is needed
 * for left, right or no media. `body` takes the carousel or the standard form, puts it on the
 * theme's surface and adds the ways to end editing. The theme, step and metrics are read once for
 * each evaluation.
 */
#include "views/layouts/HorizontalLayout.h"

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

    View carousel() const {
        // On a carousel's page the whole column scrolls, without indicators, and the layout adds
        // no close button.
        const View content = ScrollView({.showsIndicators = false}, contentColumn());
        return besideMedia(content, Alignment::top)
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top});
    }

    View standard() const {
        // In a card of fixed height both columns begin at the top; otherwise the lower one is
        // centred beside the higher.
        return besideMedia(contentColumn(), metrics.fixedCardHeight ? Alignment::top : Alignment::center)
            .frame({.minHeight = metrics.fixedCardHeight,
                    .maxHeight = metrics.stretchInFixedCard(),
                    .alignment = Alignment::top})
            .overlay(CloseView{engagement}, Alignment::topTrailing);
    }

    // The file names the media's side as it is on the screen, which a right-to-left row keeps.
    MediaPosition leadingSide() const { return isRightToLeft(env) ? MediaPosition::right : MediaPosition::left; }
    // A right-to-left row begins on the right, so media placed at `left` has to come last in it to
    // appear on the left of the screen.
    MediaPosition trailingSide() const { return isRightToLeft(env) ? MediaPosition::left : MediaPosition::right; }

    View besideMedia(const View& content, Alignment alignment) const {
        // The side without media contributes an empty view. In a step without any media both do,
        // and the content has the row to itself.
        return HStack(
            {.alignment = alignment, .spacing = metrics.gaps},
            {mediaColumn(leadingSide()), content.frame(columnFrame(Alignment::top)), mediaColumn(trailingSide())});
    }

    View mediaColumn(MediaPosition side) const {
        if (!hasMediaOn(side))
            return EmptyView();
        // Only the corners at the card's outer edge are rounded; the edge towards the text stays
        // straight.
        const Corner outerCorners = side == MediaPosition::left ? Corner::left : Corner::right;
        return View(MediaView{engagement})
            .frame(columnFrame(Alignment::center))
            .clipShape(RoundedCorner(theme.formControlCornerRadius, outerCorners));
    }

    // In a step that is higher than it may be, the title group scrolls and the buttons stay in reach.
    View contentColumn() const {
        const View scrolling = FittingScrollView(titleGroup())
                                   .frame({.maxHeight = metrics.stretchInFixedCard(), .alignment = Alignment::top});
        // The inner scroll view moves the title group alone. This outer one holds the footer too,
        // and serves when even the reduced group and the footer do not fit together.
        return FittingScrollView(
            VStack({.alignment = Alignment::leading, .spacing = metrics.gaps},
                   {readableHeight(scrolling, metrics.readableHeight).layoutPriority(1), InlineFooterView{engagement}})
                .padding(metrics.edgePadding));
    }

    View titleGroup() const {
        // The close button lies over the top trailing corner. With media on that side it covers
        // the media, and the title needs no room for it.
        const double closeButtonOverlap = hasMediaOn(trailingSide()) ? 0 : closeButtonSize(env) - metrics.edgePadding;
        const double contentSpacing = titleSpacing(theme, step.startsWithMarkdown(true));
        return VStack({.alignment = Alignment::leading, .spacing = contentSpacing},
                      {HeaderView{engagement, closeButtonOverlap}, OrderedContentView{engagement}});
    }

    // Both columns take any width, so they share the row evenly.
    Frame columnFrame(Alignment alignment) const {
        // The minimum of 0 lets a column become narrower than its content would like, so that wide
        // media cannot push the text out of its half.
        return {.minWidth = 0, .maxWidth = infinity, .maxHeight = metrics.stretchInFixedCard(), .alignment = alignment};
    }

    bool hasMediaOn(MediaPosition side) const {
        // Media without a stated position goes to the right. The two ends of the row ask for
        // opposite sides, so the media cannot show up twice.
        return step.hasMedia() && step.formFactor.mediaPosition().value_or(MediaPosition::right) == side;
    }
};

} // namespace

View HorizontalLayout::body(const Environment& env) const {
    const Arrangement arrangement{engagement, env};
    const View content = arrangement.metrics.isCarousel ? arrangement.carousel() : arrangement.standard();
    // The surface comes first, so the tap that ends editing is taken by the finished card, its
    // padding included.
    return stepSurface(content, arrangement.theme).with(endsEditingWithoutDoneBar, env);
}

} // namespace kestrelon
