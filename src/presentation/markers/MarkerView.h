#pragma once

#include "platform/TaskQueue.h"

#include <QRectF>

namespace kestrelon {

class PassThroughView;
struct MarkerContainer;
struct NudgeTheme;

// The sign beside a tooltip's target that opens the tooltip. It lies at the back of the layer until it is destroyed.
class MarkerView {
public:
    MarkerView(PassThroughView& container, const MarkerContainer& marker, const NudgeTheme& theme, Task onTap);
    ~MarkerView();

    // The rectangle is in the layer's coordinates, like the frame.
    void updatePosition(const QRectF& targetRect);
    QRectF frame() const;

    // A hidden marker takes no clicks and animates nothing.
    void setHidden(bool isHidden);
    bool isHidden() const;
};

} // namespace kestrelon
