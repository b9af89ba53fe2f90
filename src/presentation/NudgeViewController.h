#pragma once

#include "platform/Signal.h"
#include "platform/TaskQueue.h"
#include "presentation/NudgeAnchoredPosition.h"
#include "presentation/NudgeFrames.h"
#include "presentation/NudgeHostingController.h"
#include "presentation/StepContext.h"

namespace kestrelon {

class InlineCard;
class MarkerView;
class PointerView;
class PresentationEngagement;

// Hosts one step of one nudge: measures it, places it by its form factor and follows its target. The view is
// transparent until it has been placed. Destroying the controller takes down the view with its shadow, marker and
// pointer, gives a card's place back to the host, and ends all delayed work.
class NudgeViewController final : public NudgeHostingController {
public:
    NudgeViewController(PresentationEngagement& engagement, NudgeRenderRequest request);
    ~NudgeViewController() override;

    const Nudge& nudge() const { return request_.nudge; }
    int stepIndex() const { return request_.stepIndex; }
    const FormFactor& formFactor() const { return request_.formFactor(); }
    const StepContext& context() const { return context_; }
    NudgeRenderRequest currentRequest() const override;

    // Whether a modal, popover or banner step may show in the window: all of it, laid out for the window, lies inside
    // it with none of its text cut, and a popover or a banner leaves every control of the window uncovered. A window
    // that is not a dialog of the host's needs only room for the step's readable height, since the step scrolls. This
    // is the one check of whether a window can hold an unanchored step; what else that needs goes here.
    static bool fitsWhole(PresentationEngagement& engagement, const NudgeRenderRequest& request, const QWidget* window);

    // Null until a tooltip or a pin that has one is positioned.
    MarkerView* markerView() const { return markerView_.get(); }
    PointerView* pointerView() const { return pointerView_.get(); }

    // Null when the host has none, and for a form factor without an anchor.
    QWidget* findTarget() const;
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
    // The nudge has been laid out and placed, and shows unless it is folded or its target is out of sight.
    Signal<> didReveal;

protected:
    void viewDidAppear() override;
    void viewDidLayoutSubviews() override;

private:
    // Content, focus and visibility

    void updateRootView(const NudgeTheme& theme);
    void prepareContent();
    void prepareCard(const CardFormFactor& card);
    void readSize(QSizeF size);
    void refreshContainerLayout();
    void observeWindow();
    void observeEditing();
    bool usesEditingLayout() const;
    bool isCardTextInputActive() const;
    void scheduleFocusRestore();
    void restoreFocusIfNeeded();
    void markerTapped();
    void updateVisibility();
    void stopHoldingUpTyping();

    // Layout

    void layoutNudge();
    void keyboardEditingLayout();
    void layoutModal();
    void layoutPopover(const PopoverFormFactor& popover);
    void layoutBanner(const BannerFormFactor& banner);
    QSizeF measureContent(double width);
    void place(const QRectF& frame, const CSSShadow& shadow);
    void reveal(const CSSShadow& shadow);

    // Anchoring

    bool isInSight(QWidget* target) const;
    bool lookForTarget();
    void handleTargetNotVisible();
    void recheckTargetVisibility();
    void hideWithTarget();
    void forgetAnchoredPosition();
    void positionAnchorableNudge();
    QRectF ensureMarkerView(const QRectF& targetRect);
    void receivePosition(const std::optional<NudgeAnchoredPosition>& position, const AnchoredPositioningKey& key);
    void applyAnchoredPosition(const NudgeAnchoredPosition& position);
    void updatePointerView(NudgeAnchoredPosition position, const QRectF& contentFrame);

    PresentationEngagement& engagement_;
    const NudgeRenderRequest request_;
    const StepContext context_;

    // What the last layout went by.
    std::optional<NudgeStage> stage_;
    NudgeTheme shownTheme_;
    std::optional<CSSShadow> shownShadow_;
    QSizeF actualContentSize_;
    QPointer<QWidget> target_;

    // Of the latest question to the engine that has been answered, or may still be.
    std::optional<AnchoredPositioningKey> lastAnchoredPositioningKey_;
    // Answers reach the controller through this; replacing it drops those that are on their way.
    std::shared_ptr<NudgeViewController*> positionReceiver_ = std::make_shared<NudgeViewController*>(this);

    bool isManuallyHidden_ = false;
    // The target is missing or out of sight, or the engine has found no room beside it.
    bool isOutOfSight_ = false;
    bool isRetired_ = false;
    bool hasAskedToClose_ = false;
    bool hasStartedCardTextAnimations_ = false;
    bool isCardLayoutDeferred_ = false;

    std::unique_ptr<InlineCard> inlineCard_;
    std::unique_ptr<MarkerView> markerView_;
    std::unique_ptr<PointerView> pointerView_;

    std::vector<Subscription> observers_;
    Subscription sizeUpdate_;
    Subscription windowUpdate_;
    Subscription editingUpdate_;
    Subscription focusRestore_;
    Subscription targetRecheck_;
};

} // namespace kestrelon
