#pragma once

#include "model/FormFactorEnums.h"
#include "platform/TaskQueue.h"

#include <QRectF>

class QWidget;

namespace kestrelon {

class PassThroughView;
struct NudgeAnchoredPosition;
struct NudgeTheme;

// The arrow or beacon on the edge of a nudge that faces its target. It lies in the layer, directly in front of
// `nudgeView`, until it is destroyed. Only a beacon calls `onTap`.
class PointerView {
public:
    PointerView(PassThroughView& container, const QWidget* nudgeView, Pointer pointer, const NudgeTheme& theme,
                Task onTap);
    ~PointerView();

    // Called for every answer of the engine, so also while the user scrolls. `contentFrame` is the nudge's frame in the
    // layer.
    void updatePosition(const NudgeAnchoredPosition& position, const QRectF& contentFrame);
    QRectF frame() const;

    // A hidden pointer takes no clicks and animates nothing.
    void setHidden(bool isHidden);
    bool isHidden() const;
};

} // namespace kestrelon
