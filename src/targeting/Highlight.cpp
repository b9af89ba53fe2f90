/*
 * Draws a pulsing red layer over a view by adding a child widget to its window. A timer moves the
 * layer along with the view and repaints it until its time is up or the view is destroyed, after
 * which the layer removes itself.
 */
#include "targeting/Highlight.h"

#include "platform/MainQueue.h"
#include "platform/host/Overlay.h"
#include "platform/host/Views.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace kestrelon {
namespace {

constexpr Seconds pulsePeriod = 1s;
constexpr Seconds pulsingTime = 3 * pulsePeriod;
constexpr Seconds lifetime = 4s;
constexpr Seconds frameInterval = 25ms;
constexpr float fullestAlpha = 0.3F;

// Lies over the highlighted view in its window, so the view itself is never restyled.
class Pulse final : public QWidget {
public:
    explicit Pulse(QWidget* target) : target_(target) {
        markAsOverlay(this);
        setUserInteractionEnabled(this, false);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(frameInWindow(target));
        addSubview(target->window(), this);
    }

    const QWidget* target() const { return target_; }

private:
    void advance() {
        if (!target_ || Clock::now() - start_ >= lifetime) {
            // Without a target, a layer that still awaits deletion no longer matches in
            // highlightView() and cannot block a new one.
            target_ = nullptr;
            frames_.cancel();
            hide();
            // This runs inside the callback that frames_ owns, so deleting the layer at once would
            // destroy the callback while it executes.
            return deleteLater();
        }
        setGeometry(frameIn(target_, parentWidget()));
        update();
    }

    void paintEvent(QPaintEvent*) override {
        // Time stops counting at three seconds, where the strength is 0, so the layer stays clear
        // for its last second.
        const Seconds elapsed = std::min<Seconds>(Clock::now() - start_, pulsingTime);
        // A triangle wave over each period: 0 at the start, 0.5 after 0.25 s, 1 after 0.5 s and
        // back to 0 after 1 s. At its peak the alpha is 0.3.
        const double strength = 1 - std::abs(2 * std::fmod(elapsed / pulsePeriod, 1) - 1);
        QPainter(this).fillRect(rect(), QColor::fromRgbF(1, 0, 0, fullestAlpha * float(strength)));
    }

    QPointer<QWidget> target_;
    TimePoint start_ = Clock::now();
    Subscription frames_ = MainQueue::every(frameInterval, [this] { advance(); });
};

} // namespace

void highlightView(QWidget* view) {
    if (!windowOf(view))
        return;
    for (const QObject* child : view->window()->children())
        if (const auto* pulse = dynamic_cast<const Pulse*>(child); pulse && pulse->target() == view)
            return;
    new Pulse(view);
}

} // namespace kestrelon
