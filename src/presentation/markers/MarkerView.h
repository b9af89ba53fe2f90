#pragma once

#include "model/Marker.h"
#include "presentation/markers/Ornament.h"

namespace kestrelon {

struct NudgeTheme;

// The sign beside a tooltip's target that opens the tooltip. It lies at the back of the layer.
class MarkerView final : public Ornament {
public:
    MarkerView(PassThroughView& container, MarkerContainer marker, const NudgeTheme& theme, const Task& onTap);

    // The rectangle is in the layer's coordinates, like the frame.
    void updatePosition(const QRectF& targetRect);

private:
    void showImage(const QString& source, const QColor& fallbackColor);

    const MarkerContainer marker_;
    Subscription download_;
};

} // namespace kestrelon
