// The nudge controller's life: its content, its visibility, and the focus while an answer is being typed.

#include "presentation/NudgeViewController.h"

#include "model/SurveyResponseStore.h"
#include "platform/MainQueue.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Views.h"
#include "presentation/NudgeView.h"
#include "presentation/cards/CardEmbedKeyboardDismiss.h"
#include "presentation/cards/InlineCard.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"
#include "support/Logger.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "targeting/TargetLookup.h"
#include "ui/HostingView.h"
#include "views/blocks/TextAnimationCoordinator.h"

#include <QApplication>
#include <QtMath>

namespace kestrelon {
namespace {

constexpr Seconds editingLayoutDelay = 0.05s;
constexpr Seconds focusRestoreDelay = 0.1s;

// Lets a Qt connection live in `observers_` with the rest, so that clearing them ends it as well.
Subscription subscription(const QMetaObject::Connection& connection) {
    return Subscription([connection] { QObject::disconnect(connection); });
}

// A pin follows its own setting, a tooltip starts folded, and the other form factors start open.
// This counts only where the request does not say how the user left the nudge.
bool startsFolded(const FormFactor& formFactor) {
    const auto* pin = formFactor.get<PinFormFactor>();
    return pin ? !pin->isOpenByDefault : formFactor.is<TooltipFormFactor>();
}

} // namespace

// The parameter is moved from at once, so the later initialisers read `request_`, which has to be
// declared before the members that they set.
NudgeViewController::NudgeViewController(PresentationEngagement& engagement, NudgeRenderRequest request)
    : NudgeHostingController("NudgeViewController"), engagement_(engagement), request_(std::move(request)),
      context_(request_), isManuallyHidden_(request_.isManuallyHidden.value_or(startsFolded(formFactor()))) {
    // Transparent until `reveal` shows it in its first real frame, so the provisional size from
    // `prepareContent` is not seen.
    setAlpha(view(), 0);
    hostingView()->onIdealSizeChange = [this](QSizeF size) { readSize(size); };
    prepareContent();
    updateVisibility();
    observeWindow();
    observeEditing();
    if (const auto* card = formFactor().get<CardFormFactor>())
        prepareCard(*card);
}

NudgeViewController::~NudgeViewController() {
    // These callbacks capture `this` and use the members below, so they go while those still
    // exist.
    observers_.clear();
    context_.textAnimationCoordinator->reset();
    clearHostingView();
}

NudgeRenderRequest NudgeViewController::currentRequest() const {
    NudgeRenderRequest request = request_;
    request.surveyResponses.insert(context_.surveyResponseStore->responses.peek());
    // A controller made from this request then takes the present state instead of asking
    // `startsFolded`.
    request.isManuallyHidden = isManuallyHidden_;
    return request;
}

void NudgeViewController::updateRootView(const NudgeTheme& theme) {
    // The layout measures with this theme and compares it with the newly fitted one to decide on a
    // rebuild, so it must match what the root view was built with.
    shownTheme_ = theme;
    // The callback is handed to the content's environment and may be called when the controller is
    // gone, hence the guarded pointer.
    const Callback invalidateLayout = [self = QPointer(this)] {
        if (self)
            self->refreshContainerLayout();
    };
    hostingView()->setRootView(context_.wrap(NudgeView{engagement_}, {nudge(), stepIndex(), theme, {}})
                                   .environment<LayoutInvalidationKey>(invalidateLayout));
}

// The step is built and laid out before its first positioning. Starting from what that will most likely settle on
// spares doing both again.
void NudgeViewController::prepareContent() {
    const QWidget* window = activeWindow();
    // A card gets its width from `InlineCard`, through the measuring callback, so the window's
    // room says nothing about it.
    if (!window || formFactor().is<CardFormFactor>())
        return updateRootView(request_.theme);
    updateRootView(NudgeStage::of(window).fitted(request_.theme));
    const bool isModal = formFactor().is<ModalFormFactor>();
    // Rounded up as in `measureContent`, so that the first measurement can find the width
    // unchanged: 360.5 becomes 361 in both.
    view()->resize(qCeil(isModal ? shownTheme_.modalMaxContentWidth : shownTheme_.popoverMaxContentWidth),
                   window->height());
}

void NudgeViewController::prepareCard(const CardFormFactor& card) {
    inlineCard_ = std::make_unique<InlineCard>(view(), card, [this](int width) { return measureContent(width); });
    observers_.push_back(CardEmbedKeyboardDismiss::installDismissGesture(view(), context_.keyboardEditingState));
    // When the view is destroyed before the controller, its text can no longer finish, and whoever
    // waits for that has to be let go here.
    observers_.push_back(subscription(connect(view(), &QObject::destroyed, [this] { stopHoldingUpTyping(); })));
    // A card holds still while an answer is being typed, and catches up afterwards.
    observers_.push_back(subscription(connect(qApp, &QApplication::focusChanged, [this] {
        // The focus may move many times, but clearing the flag while reading it gives one layout
        // per deferral.
        if (std::exchange(isCardLayoutDeferred_, false))
            refreshContainerLayout();
    })));
}

void NudgeViewController::viewDidAppear() {
    // A folded nudge types nothing, so it must not keep others waiting. A card is left out below
    // because `positionInlineCard` starts its typing once it has a place.
    if (isManuallyHidden_)
        stopHoldingUpTyping();
    else if (!inlineCard_)
        context_.textAnimationCoordinator->scheduleNext();
    repositionNudge();
}

// Size and window

void NudgeViewController::readSize(QSizeF size) {
    logger()->debug("NudgeViewController#readSize; got size of Nudge view s=" + QDebug::toString(size));
    refreshContainerLayout();
}

void NudgeViewController::refreshContainerLayout() {
    // Waits a turn, since repositioning measures and lays out the view again and would otherwise
    // do so from within the very layout that reported the new size.
    sizeUpdate_ = MainQueue::after(0s, [this] {
        // The end of editing brings a layout of its own.
        if (context_.keyboardEditingState->isEditingMode.peek())
            return;
        logger()->debug(
            "NudgeViewController#readSize; setting width/height of container and calling repositionNudge()");
        repositionNudge();
    });
}

void NudgeViewController::observeWindow() {
    observers_.push_back(hostEvents().screenDidChange.connect([this](QWidget*) { viewDidLayoutSubviews(); }));
    // Outside the editing layout no frame depends on the keyboard, so its changes are ignored
    // there.
    observers_.push_back(hostEvents().keyboardFrameDidChange.connect([this](QRect) {
        if (usesEditingLayout() && windowOf(view()))
            keyboardEditingLayout();
    }));
}

void NudgeViewController::viewDidLayoutSubviews() {
    const QWidget* window = windowOf(view());
    // Before the first layout there is no stage to compare with. After it, a call that brings no
    // new window size or insets ends here.
    if (!window || !stage_ || stage_ == NudgeStage::of(window))
        return;
    // Stored before repositioning, so that a call which the repositioning itself sets off finds
    // nothing changed and does not go round again.
    stage_ = NudgeStage::of(window);
    lastAnchoredPositioningKey_.reset();
    // The host's widgets are in the middle of their resize, so what depends on them waits a turn.
    if (formFactor().anchor())
        windowUpdate_ = MainQueue::after(0s, [this] { repositionNudge(); });
    else
        repositionNudge();
}

// Editing

void NudgeViewController::observeEditing() {
    observers_.push_back(context_.keyboardEditingState->isEditingMode.observe([this](bool isEditing) {
        // Takes back what `keyboardEditingLayout` may have set. Outside that layout the step need
        // not fill its view to the corners, and Qt would not clear what is left unpainted.
        if (!isEditing && view())
            view()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        // One task serves both directions, because it reads the editing state again when it runs:
        // `repositionNudge` picks the layout by it, and `scheduleFocusRestore` returns at once
        // when editing is over.
        editingUpdate_ = MainQueue::after(isEditing ? editingLayoutDelay : 0s, [this] {
            lastAnchoredPositioningKey_.reset();
            repositionNudge();
            scheduleFocusRestore();
        });
    }));
}

// Banners, tooltips and cards keep their usual place while an answer is typed, even though the
// editing state is on.
bool NudgeViewController::usesEditingLayout() const {
    const FormFactor& kind = formFactor();
    return context_.keyboardEditingState->isEditingMode.peek() &&
           (kind.is<ModalFormFactor>() || kind.is<PopoverFormFactor>() || kind.is<PinFormFactor>());
}

bool NudgeViewController::isCardTextInputActive() const {
    // Either sign is enough, as the focus can be in a text input while no keyboard is reported
    // visible.
    return inlineCard_ &&
           (context_.keyboardEditingState->isKeyboardVisible.peek() || isInsideTextInput(firstResponder(view())));
}

void NudgeViewController::scheduleFocusRestore() {
    NudgeKeyboardEditingState& editing = *context_.keyboardEditingState;
    if (!editing.isEditingMode.peek())
        return;
    // A counter, so that a repeated request is still a change of value, as from 3 to 4. Whoever
    // watches it can place the focus first; the delayed call steps in only if the focus is still
    // outside the view.
    editing.focusRestoreTrigger.set(editing.focusRestoreTrigger.peek() + 1);
    focusRestore_ = MainQueue::after(focusRestoreDelay, [this] { restoreFocusIfNeeded(); });
}

void NudgeViewController::restoreFocusIfNeeded() {
    // The view may be gone or the editing over by the time this runs. Focus that is already inside
    // stays put, or a user typing in the second input would be thrown back to the first.
    if (!view() || !context_.keyboardEditingState->isEditingMode.peek() ||
        isDescendant(view()->window()->focusWidget(), view()))
        return;
    if (QWidget* input = firstTextInput(view()))
        input->setFocus();
}

// Visibility

void NudgeViewController::setManuallyHidden(bool isHidden) {
    isManuallyHidden_ = isHidden;
    updateVisibility();
}

void NudgeViewController::retire() {
    // Marked as folded too, so that a later `updateVisibility` cannot show the view again. From
    // here on `currentRequest` reports the nudge as folded.
    isRetired_ = isManuallyHidden_ = true;
    targetRecheck_.cancel();
    hideWithTarget();
    context_.textAnimationCoordinator->reset();
}

void NudgeViewController::markerTapped() {
    setManuallyHidden(!isManuallyHidden_);
    if (!isManuallyHidden_)
        context_.textAnimationCoordinator->scheduleNext();
    // Passes whether the nudge is now open, the reverse of the flag. Only a tap reports this;
    // `setManuallyHidden` called from elsewhere does not.
    if (onToggle)
        onToggle(!isManuallyHidden_);
}

void NudgeViewController::updateVisibility() {
    // Folding hides the view but leaves its marker, while being out of sight hides both. During
    // the editing layout it is the other way round: the view stays, and marker and pointer go, a
    // beacon included.
    const bool isHidden = isManuallyHidden_ || isOutOfSight_;
    const bool hidesAccessories = isOutOfSight_ || usesEditingLayout();
    if (view())
        view()->setHidden(isHidden);
    if (markerView_)
        markerView_->setHidden(hidesAccessories);
    // A beacon stays, since a tap on it is what opens the pin again.
    if (pointerView_)
        pointerView_->setHidden(hidesAccessories || (isHidden && formFactor().pointer() != Pointer::beacon));
}

// Other nudges wait until this one has typed its text, which makes no sense while nobody can watch it.
void NudgeViewController::stopHoldingUpTyping() {
    // Taken out before it is called, so a second call, even one from within the task, finds null
    // and does nothing.
    if (const Task completion = std::exchange(context_.textAnimationCoordinator->onAllAnimationsComplete, nullptr))
        completion();
}

} // namespace kestrelon
