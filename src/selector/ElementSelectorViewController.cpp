#include "selector/ElementSelectorViewController.h"

#include "debug/ToastManager.h"
#include "platform/MainQueue.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"
#include "selector/ScreenshotUpload.h"
#include "ui/HostingView.h"
#include "ui/Ui.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

constexpr int buttonSize = 50;
constexpr int ringSize = 58;
constexpr double ringWidth = 2;
constexpr int distanceFromBottom = 60;
constexpr int countdownStart = 3;
constexpr double toastSeconds = 3;

View cameraSymbol() {
    return Symbol("camera.fill").font(systemFont(20));
}

View ring() {
    return Circle().stroke(Qt::blue, ringWidth).padding(ringWidth / 2);
}

QRect squareAround(QPoint centre, int side) {
    return {centre - QPoint(side / 2, side / 2), QSize(side, side)};
}

} // namespace

ElementSelectorViewController::ElementSelectorViewController(QString mobileScreenshotUUID, QUrl origin)
    : OverlayToolController("ElementSelectorViewController"), mobileScreenshotUUID_(std::move(mobileScreenshotUUID)),
      origin_(std::move(origin)) {
    setView(new PassThroughView);
    setTitle("KSN__ElementSelector");
}

void ElementSelectorViewController::showButton() {
    auto* layer = static_cast<PassThroughView*>(view());
    removeButton();
    borderOverlay_ = new HostingView(ring());
    setUserInteractionEnabled(borderOverlay_, false);
    button_ = new HostingView(makeButton(cameraSymbol()));
    moveButton({layer->width() / 2, layer->height() - safeAreaInsets(layer).bottom() - distanceFromBottom});
    layer->addSubview(borderOverlay_);
    layer->addSubview(button_);
}

// The callbacks may hold `this`: the button is off the screen, and so hears nothing, once the controller has gone.
View ElementSelectorViewController::makeButton(const View& label) {
    const auto follow = [this](QPointF translation) {
        centreBeforeDrag_ = centreBeforeDrag_.value_or(centre_);
        moveButton(*centreBeforeDrag_ + translation.toPoint());
    };
    const View face = label.foregroundColor(Qt::white)
                          .frame({.width = buttonSize, .height = buttonSize})
                          .background(Circle().fill(Qt::blue));
    return Button([this] { startCountdown(); }, face)
        .accessibilityLabel("Capture Screen")
        .gesture({.onChanged = follow, .onEnded = [this](QPointF) { centreBeforeDrag_.reset(); }});
}

void ElementSelectorViewController::setButtonLabel(const View& label) {
    if (button_)
        button_->setRootView(makeButton(label));
}

void ElementSelectorViewController::moveButton(QPoint centre) {
    centre_ = centre;
    if (!button_ || !borderOverlay_)
        return;
    button_->setGeometry(squareAround(centre, buttonSize));
    borderOverlay_->setGeometry(squareAround(centre, ringSize));
}

void ElementSelectorViewController::removeButton() {
    countdownTimer_.cancel();
    delete button_;
    delete borderOverlay_;
}

void ElementSelectorViewController::startCountdown() {
    countdownValue_ = countdownStart;
    countdownTick();
    countdownTimer_ = MainQueue::every(1s, [this] { countdownTick(); });
}

void ElementSelectorViewController::countdownTick() {
    if (countdownValue_ < 1)
        return startCapture();
    setButtonLabel(Text(QString::number(countdownValue_--)).font(systemFont(20, QFont::Bold)));
}

void ElementSelectorViewController::startCapture() {
    countdownTimer_.cancel();
    setButtonLabel(cameraSymbol());
    uploads_.push_back(captureAndUpload(mobileScreenshotUUID_, origin_,
                                        std::bind_front(&ElementSelectorViewController::finishCapture, this)));
}

void ElementSelectorViewController::finishCapture(const std::optional<KestrelonEngagementError>& error) {
    removeButton();
    if (!error)
        return ToastManager::shared().show("Screenshot captured successfully! Continue to selecting on the dashboard.",
                                           DebugStatus::success, toastSeconds);
    logger()->error("Failed to capture view hierarchy: " + error->description());
    ToastManager::shared().show("Failed to capture screenshot. Please try again.", DebugStatus::error, toastSeconds);
}

} // namespace kestrelon
