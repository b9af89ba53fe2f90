#pragma once

#include "platform/Subscription.h"

#include <QPoint>

#include <memory>

class QWidget;

namespace kestrelon {

class NudgeKeyboardEditingState;

// A card has no "Done" button, so a tap outside its text inputs puts the keyboard away. Main thread only.
namespace CardEmbedKeyboardDismiss {

// Tracks the state, gives it a layout window if it has none, and watches the taps on the view.
Subscription installDismissGesture(QWidget* view, const std::shared_ptr<NudgeKeyboardEditingState>& state);

// Acts only while a tracked state is being edited.
void resignIfTapOutsideTextInput(QWidget* window, QPoint location);

} // namespace CardEmbedKeyboardDismiss
} // namespace kestrelon
