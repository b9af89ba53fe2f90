#pragma once

#include "model/FormFactorEnums.h"
#include "presentation/markers/Ornament.h"

#include <QColor>

namespace kestrelon {

struct NudgeAnchoredPosition;
struct NudgeTheme;

// The arrow or beacon on the edge of a nudge that faces its target. It lies directly in front of `nudgeView`. Only a
// beacon calls `onTap`.
class PointerView final : public Ornament {
public:
    PointerView(PassThroughView& container, const QWidget* nudgeView, Pointer pointer, const NudgeTheme& theme,
                const Task& onTap);

    // Called for every answer of the engine, so also while the user scrolls. `contentFrame` is the nudge's frame in the
    // layer.
    void updatePosition(const NudgeAnchoredPosition& position, const QRectF& contentFrame);

private:
    QRectF computeFrame(const NudgeAnchoredPosition& position, const QRectF& contentFrame) const;
    QPointF arrowBaseShift(const NudgeAnchoredPosition& position, const QRectF& frame,
                           const QRectF& contentFrame) const;

    const Pointer pointer_;
    const QColor arrowColor_;
    const double cornerRadius_;
    QSizeF size_{0, 0};
    // How far the frame reaches into a nudge above or below it, and into one beside it.
    double overlap_ = 0;
    double inset_ = 0;
};

} // namespace kestrelon
