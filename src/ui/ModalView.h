#pragma once

#include "ui/HostingView.h"

#include <QPointer>

namespace kestrelon {

// A hosting view that covers the window of its presenter, above all nudges, and holds the keyboard until it is taken
// down. It runs no event loop. It owns itself, goes away with its presenter at the latest, and follows it into another
// window.
class ModalView : public HostingView {
public:
    explicit ModalView(QWidget& presenter);

    // Hides the view, gives the focus back, and deletes the view later.
    void takeDown();

    // The black behind sheets and dialogs.
    static constexpr QColor dimming{0, 0, 0, 90};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> layer_;
};

} // namespace kestrelon
