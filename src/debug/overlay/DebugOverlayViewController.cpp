// The debug toolbar: its button and the pin timer.

#include "debug/overlay/DebugOverlayViewController.h"

#include "debug/DebugEngagement.h"
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/shared/DebugSettings.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/Resources.h"
#include "platform/host/PassThroughView.h"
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
// How often the button looks whether a nudge has put a control under it, and how far it keeps from one.
constexpr Seconds nudgeWatchInterval{0.25};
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
    removeSheet();
}

void DebugOverlayViewController::showButton() {
    if (!view())
        return logger()->log("Failed to create button or border overlay");
    button_.emplace(*static_cast<PassThroughView*>(view()));
    updateButtonForStatus();
    keepButtonOffNudgeControls();
    nudgeWatch_ = MainQueue::every(nudgeWatchInterval, [this] { keepButtonOffNudgeControls(); });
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

// A click on a control of a nudge must reach the nudge, so the button moves to the nearest place in the window where
// it covers none. Where there is no such place it stays.
void DebugOverlayViewController::keepButtonOffNudgeControls() {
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
