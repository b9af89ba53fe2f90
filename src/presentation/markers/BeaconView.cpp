/*
 * Draws a solid dot over a larger copy of itself that grows and fades, and starts over every 1.5
 * seconds. Each paint works out the pulse from the time since the node was made and then asks for
 * the next paint, so there is no progress to store.
 */
#include "presentation/markers/BeaconView.h"

#include "theme/NudgeTheme.h"
#include "ui/ViewNode.h"

#include <QPainter>

#include <cmath>

namespace kestrelon {
namespace {

constexpr double pulseDuration = 1.5;
constexpr double pulseScale = 4;
constexpr double pulseAlpha = 0.4 * 0.8;
// Each frame repaints the host beneath, possibly for hours; a slow pulse is smooth enough at this rate.
constexpr double frameInterval = 1.0 / 30;

QRectF scaled(const QRectF& rect, double scale) {
    QRectF result({}, rect.size() * scale);
    result.moveCenter(rect.center());
    return result;
}

class BeaconNode final : public ViewNode {
public:
    struct Props {
        QColor color;
        double cornerRadius = 0;
    };

    void update(const Props& props) {
        // The start time is left alone, so new props do not restart a running pulse.
        props_ = props;
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
    QRectF inkRect() const override { return scaled(frame(), pulseScale); }

    void paint(QPainter& painter) override {
        const double elapsed = std::fmod(ui::animationTime() - start_, pulseDuration);
        const double progress = Animation::easeOut(pulseDuration).progress(elapsed);
        QColor pulse = props_.color;
        pulse.setAlphaF(float(pulseAlpha * (1 - progress)));
        // At a progress of 0.5 the pulse is 2.5 times the dot's size, with an alpha of 0.16.
        paintDot(painter, pulse, ui::interpolate(1, pulseScale, progress));
        paintDot(painter, props_.color, 1);
        repaintAfter(frameInterval);
    }

    void paintDot(QPainter& painter, const QColor& color, double scale) const {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(scaled(frame(), scale), props_.cornerRadius * scale, props_.cornerRadius * scale);
    }

    Props props_;
    const double start_ = ui::animationTime();
};

} // namespace

View BeaconView(const NudgeTheme& theme) {
    const double side = theme.beacon.height;
    // Half the side is the limit, a full circle: with a height of 12, a radius of 20 becomes 6.
    const double radius = std::min(side / 2, theme.beacon.layoutCornerRadius.value_or(theme.layoutCornerRadius));
    return makeView<BeaconNode>({theme.beacon.backgroundColor, radius}).frame({.width = side, .height = side});
}

// The pulse ends 1.5 heights beyond the dot, and this gives 2.5. A dot of 40 in the corner of a
// frame of 20 has a pulse that ends 80 beyond that frame, within the 100 returned.
double beaconOverhang(const NudgeTheme& theme) {
    // Enough for a dot that is larger than the frame in whose corner it sits.
    return theme.beacon.height * (pulseScale + 1) / 2;
}

} // namespace kestrelon
