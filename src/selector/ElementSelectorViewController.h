#pragma once

#include "debug/shared/FloatingButton.h"
#include "presentation/OverlayToolController.h"

#include <vector>

namespace kestrelon {

class KestrelonEngagementError;

// The camera button that an element-selection link puts over the host. A tap counts down from three, captures the
// screen for the dashboard and tells the result in a toast; then the button is gone.
class ElementSelectorViewController final : public OverlayToolController {
public:
    ElementSelectorViewController(QString mobileScreenshotUUID, QUrl origin);

    void showButton() override;

private:
    void setButtonLabel(const View& label);
    void removeButton();

    void startCountdown();
    void countdownTick();
    void startCapture();
    void finishCapture(const std::optional<KestrelonEngagementError>& error);

    QString mobileScreenshotUUID_;
    QUrl origin_;
    std::optional<FloatingButton> button_;
    int countdownValue_ = 0;
    Subscription countdownTimer_;
    std::vector<Subscription> uploads_;
};

} // namespace kestrelon
