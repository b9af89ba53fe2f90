#pragma once

#include "platform/Subscription.h"
#include "ui/View.h"

#include <QPointer>

namespace kestrelon {

class HostingView;
class PassThroughView;

// A tool's round button and the ring around it, which the user may drag anywhere. They start in the middle, near the
// bottom, and leave the layer with this object.
class FloatingButton {
public:
    static constexpr int distanceFromBottom = 60;

    explicit FloatingButton(PassThroughView& layer);
    ~FloatingButton();
    FloatingButton(const FloatingButton&) = delete;
    FloatingButton& operator=(const FloatingButton&) = delete;

    // A white `label` on a disc.
    void setFace(const View& label, const QColor& color, const QString& accessibilityLabel, const Callback& action);
    // The view takes no input, and has a few pixels to grow into.
    void setRing(const View& ring);
    static View ring(const QColor& color);

    // Where the button is asked to be. It shows as close to there as the layer lets the whole of it lie inside.
    QPoint centre() const { return centre_; }
    void moveTo(QPoint centre);
    // The square that the button and its ring take around a centre.
    static QRect frameAround(QPoint centre);
    bool isDragged() const { return centreBeforeDrag_.has_value(); }
    // A drag has ended.
    Callback onDropped;

private:
    void place();

    QPointer<PassThroughView> layer_;
    Subscription layerResize_;
    QPointer<HostingView> button_;
    QPointer<HostingView> borderOverlay_;
    QPoint centre_;
    std::optional<QPoint> centreBeforeDrag_;
};

} // namespace kestrelon
