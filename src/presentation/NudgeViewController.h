#pragma once

#include "platform/TaskQueue.h"
#include "platform/host/ViewController.h"
#include "presentation/NudgeAnchoredPosition.h"
#include "presentation/NudgeRenderRequest.h"
#include "presentation/StepContext.h"

namespace kestrelon {

class HostingView;
class InlineCard;
class MarkerView;
class PassThroughView;
class PointerView;
class PresentationEngagement;

// Hosts one step of one nudge: measures it, places it by its form factor and follows its target. The view is
// transparent until it has been placed. Destroying the controller takes down the view with its shadow, marker and
// pointer, gives a card's place back to the host, and ends all delayed work.
class NudgeViewController final : public ViewController {
public:
    NudgeViewController(PresentationEngagement& engagement, NudgeRenderRequest request);
    ~NudgeViewController() override;

    const Nudge& nudge() const { return request_.nudge; }
    int stepIndex() const { return request_.stepIndex; }
    const FormFactor& formFactor() const { return request_.formFactor(); }
    const StepContext& context() const { return context_; }
    // The request with the answers given since, for showing the step again elsewhere.
    NudgeRenderRequest currentRequest() const;

    // Null until a tooltip or a pin that has one is positioned.
    MarkerView* markerView() const { return markerView_.get(); }
    PointerView* pointerView() const { return pointerView_.get(); }

    // Looks for the target again, shows or hides the nudge with it, and lays the nudge out.
    void repositionNudge();
    // Puts a card into the host's widgets, at its target.
    void positionInlineCard();

    // Folded into its marker or beacon, where it stays until the user taps that.
    bool isManuallyHidden() const { return isManuallyHidden_; }
    void setManuallyHidden(bool isHidden);
    // Hides a tooltip and its marker for good.
    void retire();
    bool isRetired() const { return isRetired_; }

    // Told the target whenever a repositioning has found it, for a pin or a tooltip in sight.
    std::function<void(QWidget* target)> onTargetFound;
    // The user has opened or folded the nudge by its marker or beacon.
    std::function<void(bool isOpen)> onToggle;

protected:
    void viewDidAppear() override;
    void viewDidLayoutSubviews() override;

private:
    // Content, focus and visibility

    void updateRootView();
    void observeKeyboard();
    void readSize(QSizeF size);
    void editingModeChanged(bool isEditing);
    bool isCardTextInputActive() const;
    bool usesEditingLayout() const;
    void scheduleFocusRestore();
    void restoreFocusIfNeeded();
    void markerTapped();
    void updateVisibility();
    void stopHoldingUpTyping();
    HostingView* hostingView() const;
    PassThroughView* rootView() const;

    // Layout

    void layoutNudge();
    void keyboardEditingLayout(const PassThroughView& root);
    QSizeF measureContent();
    void place(const QRectF& frame);
    void reveal();
    void startCardTextAnimations();

    // Anchoring

    QWidget* findTarget() const;
    bool isInSight(QWidget* target) const;
    void handleTargetNotVisible();
    void recheckTargetVisibility();
    void positionAnchorableNudge(PassThroughView& root);
    QRectF anchorRect(PassThroughView& root);
    void applyAnchoredPosition(const NudgeAnchoredPosition& position, QSizeF usedSize);
    void updatePointerView(const NudgeAnchoredPosition& position, const QRectF& contentFrame);
    void forgetAnchoredPosition();

    PresentationEngagement& engagement_;
    const NudgeRenderRequest request_;
    const StepContext context_;

    std::optional<QSizeF> actualContentSize_;
    QSize lastKnownWindowSize_;
    QPointer<QWidget> target_;
    // Of the latest question to the engine that may still be answered, or has been.
    std::optional<AnchoredPositioningKey> lastAnchoredPositioningKey_;
    // Answers reach the controller through this; replacing it drops those that are on their way.
    std::shared_ptr<NudgeViewController*> positionReceiver_;

    bool isManuallyHidden_ = false;
    // The target is missing or out of sight, or the engine has found no room beside it.
    bool isOutOfSight_ = false;
    bool isRetired_ = false;
    bool hasAskedToClose_ = false;
    bool hasStartedCardTextAnimations_ = false;

    std::unique_ptr<InlineCard> inlineCard_;
    std::unique_ptr<MarkerView> markerView_;
    std::unique_ptr<PointerView> pointerView_;
    Subscription shadow_;

    std::vector<Subscription> observers_;
    Subscription sizeUpdate_;
    Subscription editingUpdate_;
    Subscription focusRestore_;
    Subscription targetRecheck_;
};

} // namespace kestrelon
