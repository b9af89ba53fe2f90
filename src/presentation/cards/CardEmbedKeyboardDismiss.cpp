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

    // Without an on-screen keyboard the focus is the only sign of editing. A tap on the card itself is no reason to
    // end that, for it may be what has just opened the input.
    bool endsEditingAt(const QWidget* tapped) const {
        return view && (state->isKeyboardVisible.peek() || (firstResponder(view) && !isDescendant(tapped, view)));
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
    Subscription taps = observeTaps(view, [](const Tap& tap) {
        if (tap.window && !isInsideTextInput(tap.view))
            resignIfTapOutsideTextInput(tap.window, tap.location);
    });
    const auto card = trackedCards().insert(trackedCards().end(), {view, state, std::move(taps)});
    return Subscription([card] { trackedCards().erase(card); });
}

void CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(QWidget* window, QPoint location) {
    if (trackedCards().empty())
        return;
    const QWidget* tapped = hitTest(window, location);
    const auto endsEditing = [tapped](const TrackedCard& card) { return card.endsEditingAt(tapped); };
    if (!isInsideTextInput(tapped) && std::ranges::any_of(trackedCards(), endsEditing))
        resignFirstResponder();
}

} // namespace kestrelon
