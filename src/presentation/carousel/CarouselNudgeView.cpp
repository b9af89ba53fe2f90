#include "presentation/carousel/CarouselNudgeView.h"

#include "presentation/PresentationEngagement.h"
#include "presentation/carousel/CarouselPager.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "ui/Ui.h"
#include "views/layouts/StepLayout.h"
#include "views/shared/RoundedCorner.h"
#include "views/shared/SafeAreaTapAreas.h"
#include "views/step/CloseView.h"
#include "views/step/StepCounterView.h"

namespace kestrelon {
namespace {

using Pager = std::shared_ptr<CarouselPager>;

View inStep(const View& content, const CarouselPager& pager, int step) {
    return pager.context(step).wrap(content, {pager.nudge, step, pager.theme, {}});
}

// A view of its own, so that a drag only moves the pages and rebuilds none of them.
struct Pages {
    Pager pager;
    QSizeF size;

    View body(const Environment&) const {
        const Frame frame{.width = size.width(), .height = std::max(0.0, size.height() - pager->theme.padding)};
        return HStack({.spacing = 0}, {ForEach(pager->stepCount(), [&](int step) {
                          const bool isCurrent = step == pager->currentStep.get();
                          return inStep(View(StepLayout{pager->engagement}).frame(frame), *pager, step)
                              .accessibilityHidden(!isCurrent)
                              .allowsHitTesting(isCurrent);
                      })});
    }

    bool operator==(const Pages&) const = default;
};

// The pages run from the leading edge, so right to left the next one lies to the left and comes with a drag to the
// right. The pager counts in the layout's direction; the offset and the drag are on the screen.
View swipeablePages(const Pager& pager, bool isRightToLeft) {
    const double towardsTrailing = isRightToLeft ? -1 : 1;
    const auto row = [pager, towardsTrailing](const GeometryProxy& geometry) {
        return Body([pager, towardsTrailing, size = geometry.size](const Environment&) {
            return View(Pages{pager, size})
                .offset({towardsTrailing * (pager->dragOffset.get() - size.width() * pager->currentStep.get()), 0});
        });
    };
    return GeometryReader(row)
        .gesture({.isHorizontal = true,
                  .onChanged = [pager, towardsTrailing](
                                   QPointF translation) { pager->dragChanged(towardsTrailing * translation.x()); },
                  .onEnded = [pager, towardsTrailing](
                                 QPointF translation) { pager->dragEnded(towardsTrailing * translation.x()); }})
        .clipped();
}

View closeLayer(const CarouselPager& pager, int step) {
    const FormFactor& formFactor = pager.nudge.steps.at(step).formFactor;
    return inStep(CloseView{pager.engagement}, pager, step)
        .padding(pager.theme.padding + 4)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = closeButtonAlignment(formFactor)});
}

View stepCounter(const CarouselPager& pager, int step) {
    if (!pager.nudge.showStepCounter)
        return EmptyView();
    const View counter = StepCounterView(step, pager.stepCount(), pager.nudge.stepCounterFormat, pager.theme);
    return inStep(counter, pager, step).padding(Edge::bottom, pager.theme.padding + 8);
}

// The classic layouts put a "Done" button in the close button's corner while an answer is being typed.
bool showsDoneBar(const CarouselPager& pager, int step) {
    const auto layout = pager.nudge.steps.at(step).formFactor.layout();
    return pager.context(step).keyboardEditingState->isEditingMode.get() && layout != NudgeStepLayout::horizontal &&
           layout != NudgeStepLayout::vertical;
}

} // namespace

View CarouselNudgeView::body(const Environment& env) const {
    const int step = pager->currentStep.get();
    const View layers =
        ZStack(Alignment::bottom, {swipeablePages(pager, isRightToLeft(env)), stepCounter(*pager, step),
                                   showsDoneBar(*pager, step) ? EmptyView() : closeLayer(*pager, step)});
    const Corner corners = env.traits().horizontalSizeClass == SizeClass::regular ? Corner::all : Corner::top;

    return GeometryReader([pager = pager, layers, corners](const GeometryProxy& geometry) {
        const QMarginsF& insets = geometry.safeAreaInsets;
        return layers.padding(QMarginsF(insets.left(), insets.top(), insets.right(), 0))
            .background(pager->theme.backgroundPrimaryColor)
            .clipShape(RoundedCorner(pager->theme.cornerRadius, corners))
            .overlay(SafeAreaTapAreas(geometry, [pager] { pager->engagement.dismissNudge(pager->nudge); }));
    });
}

} // namespace kestrelon
