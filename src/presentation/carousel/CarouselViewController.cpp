#include "presentation/carousel/CarouselViewController.h"

#include "model/SurveyResponseStore.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "presentation/NudgeFrames.h"
#include "presentation/carousel/CarouselNudgeView.h"
#include "presentation/carousel/CarouselPager.h"
#include "targeting/TargetLookup.h"
#include "ui/HostingView.h"
#include "ui/tree/ViewTree.h"

#include <QApplication>
#include <QKeyEvent>

namespace kestrelon {
namespace {

constexpr double floatingWidth = 480;
constexpr double uprightHeightShare = 0.7;

QRect floatingFrame(const NudgeStage& stage, double height) {
    const bool isUpright = stage.size.width() < stage.size.height();
    const double room = stage.size.height() * (isUpright ? uprightHeightShare : 1);
    return stage.modalFrame({floatingWidth, std::clamp(height, 0.0, room)}).toRect();
}

// The page a key turns to: -1 for the previous one, 1 for the next one, 0 for a key that turns none. The arrows go
// the way the pages lie: right to left, the next one is to the left.
int pageDirection(const QKeyEvent& event, Qt::LayoutDirection layoutDirection) {
    if (event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return 0;
    const int towardsRight = layoutDirection == Qt::RightToLeft ? -1 : 1;
    switch (event.key()) {
    case Qt::Key_Left:
        return -towardsRight;
    case Qt::Key_Right:
        return towardsRight;
    case Qt::Key_PageUp:
        return -1;
    case Qt::Key_PageDown:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Only while the carousel itself has the focus: in an answer's editor the keys move the cursor.
class CarouselViewController::PageKeys final : public QObject {
public:
    PageKeys(HostingView& view, CarouselPager& pager) : view_(view), pager_(pager) { view.installEventFilter(this); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (watched != &view_ || !isKey || QApplication::focusWidget() != &view_)
            return false;
        const int direction = pageDirection(*static_cast<QKeyEvent*>(event), view_.layoutDirection());
        if (direction == 0)
            return false;
        // Accepting keeps the host's shortcuts for these keys from taking them while the carousel has the focus.
        event->accept();
        if (event->type() == QEvent::KeyPress && pager_.turn(direction))
            view_.tree().focus().clear();
        return true;
    }

    HostingView& view_;
    CarouselPager& pager_;
};

CarouselViewController::CarouselViewController(PresentationEngagement& engagement, const NudgeRenderRequest& request)
    : NudgeHostingController("CarouselViewController"), pager_(std::make_shared<CarouselPager>(engagement, request)) {
    navigationController_.navigateToStepHandler = [this](int step) { pager_->moveTo(step); };
    hostingView()->setRootView(CarouselNudgeView{pager_});
    pageKeys_ = std::make_unique<PageKeys>(*hostingView(), *pager_);
    setTitle("KSN__EngagementCarouselNudge");
    screenChanges_ = hostEvents().screenDidChange.connect([this](QWidget*) { layoutCarousel(); });
    keyboardChanges_ = hostEvents().keyboardFrameDidChange.connect([this](QRect) { layoutCarousel(); });
    layoutCarousel();
}

CarouselViewController::~CarouselViewController() = default;

NudgeRenderRequest CarouselViewController::currentRequest() const {
    const int step = pager_->currentStep.peek();
    return {pager_->nudge, step, pager_->theme, pager_->context(step).surveyResponseStore->responses.peek()};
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
    const double maxHeight = pager_->theme.modalMaxHeight.value_or(availableScreenHeight());
    view()->setGeometry(floats ? floatingFrame(stage, maxHeight) : filling);
}

} // namespace kestrelon
