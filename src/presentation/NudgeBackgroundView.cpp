#include "presentation/NudgeBackgroundView.h"

#include "platform/host/HostEvents.h"
#include "platform/host/Views.h"
#include "targeting/CutoutMask.h"

#include <QPainter>
#include <QWheelEvent>

namespace kestrelon {

NudgeBackgroundView::NudgeBackgroundView() {
    setObjectName("nudgeBackgroundView");
    setTag(this, nudgeContainerTag);
    // Or a host's style sheet for all widgets would make it opaque.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

void NudgeBackgroundView::setTapAction(Task action) {
    taps_ = action ? observeTaps(this, [action = std::move(action)](const Tap&) { action(); }) : Subscription();
}

void NudgeBackgroundView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    constexpr int rectangleElementCount = 5;
    const QPainterPath shape = maskedShape(this);
    // Only a cut-out has edges to smooth, and a plain rectangle is filled much faster without.
    painter.setRenderHint(QPainter::Antialiasing, shape.elementCount() > rectangleElementCount);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.4F));
}

void NudgeBackgroundView::wheelEvent(QWheelEvent* event) {
    event->accept();
}

} // namespace kestrelon
