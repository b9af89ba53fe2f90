#pragma once

#include "platform/TaskQueue.h"

#include <QWidget>

namespace kestrelon {

// Dims the host behind a modal or a masked pin, and keeps clicks and the wheel from it. `applyCutoutMask` leaves a
// pin's target undimmed, though not clickable.
class NudgeBackgroundView final : public QWidget {
public:
    NudgeBackgroundView();

    // Nothing happens on a tap without one.
    void setTapAction(Task action);

    // A pin's background does not dim once the user has folded the pin, or before its target has been in sight.
    bool isPinOpen = true;
    bool hasTargetAppeared = true;
    bool wantsToDim() const { return isPinOpen && hasTargetAppeared; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Subscription taps_;
};

} // namespace kestrelon
