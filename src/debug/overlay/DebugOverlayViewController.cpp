// The debug toolbar: its button and the pin timer.

#include "debug/overlay/DebugOverlayViewController.h"

#include "debug/DebugEngagement.h"
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/shared/DebugSettings.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/Resources.h"
#include "platform/host/HostEvents.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Views.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeHostingController.h"
#include "support/Logger.h"
#include "theme/Palette.h"
#include "ui/HostingView.h"
#include "ui/Ui.h"
#include "ui/ViewNode.h"

namespace kestrelon {

namespace {

constexpr double logoSize = 28;
// How far the button keeps from a control of a nudge.
constexpr int controlClearance = 4;
constexpr int searchStep = 8;
constexpr double pulseScale = 1.05;
constexpr Seconds pulseDuration{1};

bool pulses(DebugStatus status) {
    return status == DebugStatus::warning || status == DebugStatus::info;
}

QColor buttonColor(DebugStatus status) {
    if (pulses(status))
        return Palette::debugOrange;
    return status == DebugStatus::success ? Palette::debugBlue : statusColor(status);
}

// Swells and shrinks its content for as long as it is shown.
struct Pulsing {
    View content;

    View body(const Environment& env) const {
        const Binding<bool> isSwollen = env.state(false);
        const Callback turn = [isSwollen] { isSwollen.set(!*isSwollen); };
        env.stateObject([&] { return std::make_shared<Subscription>(MainQueue::every(pulseDuration, turn)); });
        return content.scaleEffect(*isSwollen ? pulseScale : 1)
            .animation(Animation::easeInOut(pulseDuration.count()), *isSwollen)
            .onAppear(turn);
    }
};

// Tells when a window gains, loses or shows a child: a nudge's view is a child of the window that shows it, and Qt asks
// the window to lay itself out again when one shows or changes its size.
class ChildrenWatch : public QObject {
public:
    ChildrenWatch(QWidget* widget, Callback onChange) : onChange_(std::move(onChange)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved || type == QEvent::LayoutRequest)
            onChange_();
        return false;
    }

private:
    Callback onChange_;
};

Subscription observeChildren(QWidget* widget, Callback onChange) {
    return Subscription([watch = new ChildrenWatch(widget, std::move(onChange))] { delete watch; });
}

View statusRing(DebugStatus status) {
    if (status == DebugStatus::success)
        return EmptyView();
    const View ring = FloatingButton::ring(buttonColor(status));
    return pulses(status) ? Pulsing{ring} : ring;
}

} // namespace

DebugOverlayViewController::DebugOverlayViewController(DebugEngagement& engagement)
    : OverlayToolController("DebugOverlayViewController"), kestrelonEngagement_(engagement),
      simulationReports_(engagement.simulation().observe([this](const SimulationState&) { updateButtonForStatus(); })) {
    setView(new PassThroughView);
    setTitle("KSN__DebugOverlay");
}

DebugOverlayViewController::~DebugOverlayViewController() {
    *isAlive_ = false;
    removeSheet();
}

void DebugOverlayViewController::showButton() {
    if (!view())
        return logger()->log("Failed to create button or border overlay");
    button_.emplace(*static_cast<PassThroughView*>(view()));
    button_->onDropped = [this] { lookAgainSoon(); };
    updateButtonForStatus();
    keepButtonOffNudgeControls();
    if (UserDefaults::shared().boolean(debugPinRepositionKey))
        setRepositionsPins(true);
}

DebugStatus DebugOverlayViewController::overallStatus() const {
    const auto& [context, loadState, errorMessage] = kestrelonEngagement_.simulation().peek();
    if (!context)
        return loadState == SimulationContextLoadState::failed ? DebugStatus::error : DebugStatus::pending;
    // A preview always has a current nudge, whether or not that is on screen.
    constexpr bool isNudgeRendering = true;
    for (const DebugStatus status : {limitStatus(context, isNudgeRendering), triggerStatus(context),
                                     throttleStatus(context, isNudgeRendering, context->bypassCustomThrottles)}) {
        if (status != DebugStatus::success)
            return status;
    }
    return DebugStatus::success;
}

void DebugOverlayViewController::viewDidLayoutSubviews() {
    keepButtonOnScreen();
    keepButtonOffNudgeControls();
}

void DebugOverlayViewController::updateButtonForStatus() {
    const DebugStatus status = overallStatus();
    logger()->log("Updating debug overlay button for status: " + rawValue(status));
    if (!button_)
        return;
    const View logo =
        SvgImage(resourcePath("images/KestrelonLogoOnly.svg")).frame({.width = logoSize, .height = logoSize});
    button_->setFace(logo, buttonColor(status), localized("Debug menu"), [this] { presentDebugMenu(); });
    button_->setRing(statusRing(status));
}

void DebugOverlayViewController::keepButtonOnScreen() {
    if (!button_ || !view())
        return;
    const QSize screen = view()->size();
    QPoint centre = button_->centre();
    if (centre.x() > screen.width())
        centre.setX(screen.width() / 2);
    if (centre.y() > screen.height())
        centre.setY(screen.height() - FloatingButton::distanceFromBottom);
    button_->moveTo(centre);
}

// Once, after whatever else changes in the same turn: a nudge is often laid out and then placed.
void DebugOverlayViewController::lookAgainSoon() {
    if (std::exchange(isLookPosted_, true))
        return;
    MainQueue::post([this, isAlive = std::weak_ptr(isAlive_)] {
        if (!isAlive.expired()) {
            isLookPosted_ = false;
            keepButtonOffNudgeControls();
        }
    });
}

// The nudges that may lie under the button are those in its window, and they come and go with the window's children.
void DebugOverlayViewController::watchNudges() {
    nudgeWatches_.clear();
    QWidget* window = windowOf(view());
    if (!window)
        return;
    const auto note = [this] { lookAgainSoon(); };
    nudgeWatches_.push_back(observeChildren(window, note));
    for (const auto& [variantId, active] : kestrelonEngagement_.windowManager().activeNudgeViews()) {
        QWidget* nudge = active.viewController ? active.viewController->view() : nullptr;
        if (!nudge || windowOf(nudge) != window)
            continue;
        nudgeWatches_.push_back(observeFrame(nudge, note));
        QList<HostingView*> hosts = nudge->findChildren<HostingView*>();
        if (auto* hosting = qobject_cast<HostingView*>(nudge))
            hosts.prepend(hosting);
        for (HostingView* hosting : std::as_const(hosts)) {
            nudgeWatches_.push_back(hosting->didLayOut.connect(note));
            if (hosting != nudge)
                nudgeWatches_.push_back(observeFrame(hosting, note));
        }
    }
}

// A click on a control of a nudge must reach the nudge, so the button moves to the nearest place in the window where
// it covers none. Where there is no such place it stays. It looks again whenever a nudge may have moved a control.
void DebugOverlayViewController::keepButtonOffNudgeControls() {
    watchNudges();
    if (!button_ || !view() || !view()->isVisible() || button_->isDragged())
        return;
    const QList<QRect> controls = nudgeControls();
    const auto isClear = [&](QPoint centre) {
        const QRect frame = FloatingButton::frameAround(centre);
        return std::ranges::none_of(controls, [&](const QRect& control) { return control.intersects(frame); });
    };
    const QPoint centre = button_->centre();
    if (isClear(centre))
        return;
    const QRect room = view()->rect();
    const int margin = FloatingButton::frameAround({}).width() / 2;
    std::optional<QPoint> nearest;
    for (int y = room.top() + margin; y <= room.bottom() - margin; y += searchStep) {
        for (int x = room.left() + margin; x <= room.right() - margin; x += searchStep) {
            const QPoint candidate(x, y);
            const auto distance = [&](QPoint point) { return (point - centre).manhattanLength(); };
            if ((!nearest || distance(candidate) < distance(*nearest)) && isClear(candidate))
                nearest = candidate;
        }
    }
    if (nearest)
        button_->moveTo(*nearest);
}

// In the coordinates of the button's layer, with room to spare around each.
QList<QRect> DebugOverlayViewController::nudgeControls() const {
    QList<QRect> controls;
    const QPoint layer = view()->mapToGlobal(QPoint());
    for (const auto& [variantId, active] : kestrelonEngagement_.windowManager().activeNudgeViews()) {
        QWidget* nudge = active.viewController ? active.viewController->view() : nullptr;
        if (!nudge || !nudge->isVisible())
            continue;
        QList<HostingView*> hosts = nudge->findChildren<HostingView*>();
        if (auto* hosting = qobject_cast<HostingView*>(nudge))
            hosts.prepend(hosting);
        for (const HostingView* hosting : std::as_const(hosts)) {
            if (!hosting->isVisible())
                continue;
            const QPoint offset = hosting->mapToGlobal(QPoint()) - layer;
            for (const AccessibilityElement& element : hosting->accessibilityElements()) {
                const bool isControl = element.node && (element.node->isFocusable() || element.widget);
                if (isControl && element.node->receivesInput())
                    controls << element.frame.translated(offset).toAlignedRect().adjusted(
                        -controlClearance, -controlClearance, controlClearance, controlClearance);
            }
        }
    }
    return controls;
}

void DebugOverlayViewController::setRepositionsPins(bool isOn) {
    pinRepositionTimer_.cancel();
    if (isOn)
        pinRepositionTimer_ =
            MainQueue::every(pinRepositionInterval, [this] { kestrelonEngagement_.updateAllNudgePositions(); });
}

} // namespace kestrelon
