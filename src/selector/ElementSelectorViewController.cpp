#include "selector/ElementSelectorViewController.h"

#include "debug/ToastManager.h"
#include "platform/MainQueue.h"
#include "platform/host/PassThroughView.h"
#include "selector/ScreenshotUpload.h"
#include "ui/Ui.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

constexpr int countdownStart = 3;
constexpr double toastSeconds = 3;

View cameraSymbol() {
    return Symbol("camera.fill").font(systemFont(20));
}

} // namespace

ElementSelectorViewController::ElementSelectorViewController(QString mobileScreenshotUUID, QUrl origin)
    : OverlayToolController("ElementSelectorViewController"), mobileScreenshotUUID_(std::move(mobileScreenshotUUID)),
      origin_(std::move(origin)) {
    setView(new PassThroughView);
    setTitle("KSN__ElementSelector");
}

void ElementSelectorViewController::showButton() {
    removeButton();
    button_.emplace(*static_cast<PassThroughView*>(view()));
    button_->setRing(FloatingButton::ring(Qt::blue));
    setButtonLabel(cameraSymbol());
}

void ElementSelectorViewController::setButtonLabel(const View& label) {
    if (button_)
        button_->setFace(label, Qt::blue, "Capture Screen", [this] { startCountdown(); });
}

void ElementSelectorViewController::removeButton() {
    countdownTimer_.cancel();
    button_.reset();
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
