#pragma once

#include "ui/View.h"

class QWidget;

namespace kestrelon {

enum class ButtonRole { standard, cancel, destructive };

struct DialogButton {
    QString title;
    ButtonRole role = ButtonRole::standard;
    Callback action = {}; // Runs once the dialog has closed. Escape presses the cancel button.
};

// An alert or a list of choices. All texts are shown as they are.
struct Dialog {
    QString title;
    QString message = {};
    std::vector<DialogButton> buttons = {};
};

// Shows an alert over the window of `presenter` and returns at once. It goes away with the presenter.
void presentAlert(QWidget& presenter, const Dialog& dialog);

} // namespace kestrelon
