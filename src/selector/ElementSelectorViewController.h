#pragma once

#include "presentation/OverlayToolController.h"

#include <vector>

namespace kestrelon {

class HostingView;
class KestrelonEngagementError;
class View;

// The camera button that an element-selection link puts over the host. A tap counts down from three, captures the
// screen for the dashboard and tells the result in a toast; then the button is gone.
class ElementSelectorViewController final : public OverlayToolController {
public:
    ElementSelectorViewController(QString mobileScreenshotUUID, QUrl origin);

    void showButton() override;

private:
    View makeButton(const View& label);
    void setButtonLabel(const View& label);
    void moveButton(QPoint centre);
    void removeButton();

    void startCountdown();
    void countdownTick();
    void startCapture();
    void finishCapture(const std::optional<KestrelonEngagementError>& error);

    QString mobileScreenshotUUID_;
    QUrl origin_;
    QPointer<HostingView> button_;
    QPointer<HostingView> borderOverlay_;
    QPoint centre_;
    std::optional<QPoint> centreBeforeDrag_;
    int countdownValue_ = 0;
    Subscription countdownTimer_;
    std::vector<Subscription> uploads_;
};

} // namespace kestrelon
