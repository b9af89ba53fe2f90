#include "presentation/carousel/CarouselViewController.h"

#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "presentation/NudgeFrames.h"
#include "presentation/carousel/CarouselNudgeView.h"
#include "presentation/carousel/CarouselPager.h"
#include "targeting/TargetLookup.h"
#include "ui/HostingView.h"

namespace kestrelon {
namespace {

constexpr double floatingWidth = 480;
constexpr double uprightHeightShare = 0.7;

QRect floatingFrame(const NudgeStage& stage, double height) {
    const bool isUpright = stage.size.width() < stage.size.height();
    const double room = stage.size.height() * (isUpright ? uprightHeightShare : 1);
    return stage.modalFrame({floatingWidth, std::clamp(height, 0.0, room)}).toRect();
}

} // namespace

CarouselViewController::CarouselViewController(PresentationEngagement& engagement, const NudgeRenderRequest& request)
    : ViewController("CarouselViewController"), maxHeight_(request.theme.modalMaxHeight) {
    const auto pager = std::make_shared<CarouselPager>(engagement, request);
    navigationController_.navigateToStepHandler = [pager](int step) { pager->moveTo(step); };
    setView(new HostingView(CarouselNudgeView{pager}));
    setTitle("KSN__EngagementCarouselNudge");
    setTag(view(), nudgeContainerTag);
    screenChanges_ = hostEvents().screenDidChange.connect([this](QWidget*) { layoutCarousel(); });
    keyboardChanges_ = hostEvents().keyboardFrameDidChange.connect([this](QRect) { layoutCarousel(); });
    layoutCarousel();
}

CarouselViewController::~CarouselViewController() {
    if (!view())
        return;
    // The view is deleted later, and must not call back until then.
    hostingView()->onEscape = nullptr;
    hostingView()->setRootView({});
}

HostingView* CarouselViewController::hostingView() const {
    return static_cast<HostingView*>(view());
}

void CarouselViewController::viewDidAppear() {
    layoutCarousel();
    postScreenChanged(view());
}

void CarouselViewController::viewDidLayoutSubviews() {
    layoutCarousel();
}

// It floats in a wide window, and fills a narrow one down to the keyboard.
void CarouselViewController::layoutCarousel() {
    const QWidget* window = windowOf(view()) ? windowOf(view()) : activeWindow();
    if (!view() || !window)
        return;
    const NudgeStage stage = NudgeStage::of(window);
    const bool floats = screenTraits(window).horizontalSizeClass == SizeClass::regular;
    const QRect keyboard = keyboardFrameIn(window);
    const QRect filling(0, 0, stage.size.width(), keyboard.isEmpty() ? stage.size.height() : keyboard.top());
    hostingView()->setSafeAreaInsets(floats ? QMarginsF() : QMarginsF(stage.insets));
    view()->setGeometry(floats ? floatingFrame(stage, maxHeight_.value_or(availableScreenHeight())) : filling);
}

} // namespace kestrelon
