#include "presentation/cards/CardEmbedKeyboardDismiss.h"

#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Views.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "targeting/TargetLookup.h"

#include <list>

namespace kestrelon {
namespace {

struct TrackedCard {
    QPointer<QWidget> view;
    std::shared_ptr<NudgeKeyboardEditingState> state;
    Subscription taps;

    // A card's editing flags outlast its focus, so they alone must not cost an input of the host its focus.
    bool isEditingActive() const {
        const bool hasEdited = state->isEditingMode.peek() || state->isTextInputFocused.peek();
        return view && (state->isKeyboardVisible.peek() || (hasEdited && firstResponder(view)));
    }
};

std::list<TrackedCard>& trackedCards() {
    static auto& cards = *new std::list<TrackedCard>;
    return cards;
}

} // namespace

Subscription CardEmbedKeyboardDismiss::installDismissGesture(QWidget* view,
                                                             const std::shared_ptr<NudgeKeyboardEditingState>& state) {
    if (QWidget* window = windowOf(view); window || !state->layoutWindow)
        state->layoutWindow = window ? window : activeWindow();
    Subscription taps = observeTaps(view, [state](const Tap& tap) {
        if (state->isKeyboardVisible.peek() && tap.window && !isInsideTextInput(tap.view))
            resignIfTapOutsideTextInput(tap.window, tap.location);
    });
    const auto card = trackedCards().insert(trackedCards().end(), {view, state, std::move(taps)});
    return Subscription([card] { trackedCards().erase(card); });
}

void CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(QWidget* window, QPoint location) {
    if (std::ranges::any_of(trackedCards(), &TrackedCard::isEditingActive) &&
        !isInsideTextInput(hitTest(window, location)))
        resignFirstResponder();
}

} // namespace kestrelon
