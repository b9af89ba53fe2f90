#pragma once

#include "model/Marker.h"
#include "presentation/markers/Ornament.h"

namespace kestrelon {

struct NudgeTheme;

// The sign beside a tooltip's target that opens the tooltip. It lies at the back of the layer.
class MarkerView final : public Ornament {
public:
    MarkerView(PassThroughView& container, MarkerContainer marker, const NudgeTheme& theme, const Task& onTap);

    // Beside the target on the marker's side, or on the other side where the window has no room for it there, or else
    // as close as the window allows: a marker that cannot be clicked would leave its tooltip out of reach. `bounds` is
    // where the marker must lie whole, the window less its safe area. Both rectangles are in the layer's coordinates,
    // like the frame.
    void updatePosition(const QRectF& targetRect, const QRectF& bounds);

private:
    void showImage(const QString& source, const QColor& fallbackColor);

    const MarkerContainer marker_;
    Subscription download_;
};

} // namespace kestrelon
