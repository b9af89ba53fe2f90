/*
 * Keeps a button and a ring as two sibling views on a layer, both centred on one point. Dragging,
 * moveTo and a resize of the layer all end in place(), which fits the pair into the layer without
 * changing the requested centre. A button pushed inwards by a small layer therefore returns when
 * the layer grows.
 */
#include "debug/shared/FloatingButton.h"

#include "platform/host/PassThroughView.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"
#include "ui/HostingView.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

constexpr int buttonSize = 50;
constexpr int ringSize = 58;
constexpr int ringRoom = 62;
constexpr double ringWidth = 2;

QRect squareAround(QPoint centre, int side) {
    return {centre - QPoint(side / 2, side / 2), QSize(side, side)};
}

} // namespace

FloatingButton::FloatingButton(PassThroughView& layer)
    : layer_(&layer), button_(new HostingView), borderOverlay_(new HostingView) {
    setUserInteractionEnabled(borderOverlay_, false);
    moveTo({layer.width() / 2, layer.height() - safeAreaInsets(&layer).bottom() - distanceFromBottom});
    layer.addSubview(borderOverlay_);
    layer.addSubview(button_);
    // The tools go into a small dialog of the host's, and out again.
    layerResize_ = layer.resized.connect([this] { place(); });
}

FloatingButton::~FloatingButton() {
    // The button's view holds closures that capture this object, so it is emptied before the
    // button is discarded.
    if (button_)
        button_->setRootView({});
    discard(button_);
    discard(borderOverlay_);
}

void FloatingButton::setFace(const View& label, const QColor& color, const QString& accessibilityLabel,
                             const Callback& action) {
    if (!button_)
        return;
    const auto follow = [this](QPointF translation) {
        // The first move stores the centre and each move adds its translation to that: from x =
        // 200, translations of 10 and then 25 give 210 and 225, not 235.
        centreBeforeDrag_ = centreBeforeDrag_.value_or(centre_);
        moveTo(*centreBeforeDrag_ + translation.toPoint());
    };
    const View face = label.foregroundColor(Qt::white)
                          .frame({.width = buttonSize, .height = buttonSize})
                          .background(Circle().fill(color));
    button_->setRootView(Button(action, face)
                             .accessibilityLabel(accessibilityLabel)
                             .gesture({.onChanged = follow, .onEnded = [this](QPointF) {
                                           // The drag is cleared first, so isDragged() is false
                                           // inside the callback. The callback is copied so that
                                           // it may replace onDropped while it runs.
                                           centreBeforeDrag_.reset();
                                           if (const Callback dropped = onDropped)
                                               dropped();
                                       }}));
}

void FloatingButton::setRing(const View& ring) {
    if (borderOverlay_)
        borderOverlay_->setRootView(ring);
}

View FloatingButton::ring(const QColor& color) {
    return Circle().stroke(color, ringWidth).padding(ringWidth / 2).frame({.width = ringSize, .height = ringSize});
}

QRect FloatingButton::frameAround(QPoint centre) {
    return squareAround(centre, ringRoom);
}

void FloatingButton::moveTo(QPoint centre) {
    centre_ = centre;
    place();
}

void FloatingButton::place() {
    if (!button_ || !borderOverlay_ || !layer_)
        return;
    const auto inside = [](int position, int length) {
        // In a width of 400, a position of 10 becomes 31 and one of 395 becomes 369. Below 62 the
        // lower bound would exceed the upper, which std::clamp does not allow, so the pair is
        // centred instead.
        return length < ringRoom ? length / 2 : std::clamp(position, ringRoom / 2, length - ringRoom / 2);
    };
    const QPoint centre(inside(centre_.x(), layer_->width()), inside(centre_.y(), layer_->height()));
    button_->setGeometry(squareAround(centre, buttonSize));
    borderOverlay_->setGeometry(squareAround(centre, ringRoom));
}

} // namespace kestrelon
