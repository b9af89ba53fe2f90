#include "presentation/markers/PointerView.h"

#include "platform/host/PassThroughView.h"
#include "presentation/NudgeAnchoredPosition.h"
#include "presentation/markers/ArrowView.h"
#include "presentation/markers/BeaconView.h"
#include "theme/NudgeTheme.h"

namespace kestrelon {
namespace {

// Keeps a pointer that the engine put at the very end of an edge off the nudge's corner.
constexpr double cornerClearance = 12;

// Clockwise, so each is a quarter turn of the arrow.
enum class Side { top, right, bottom, left };

struct Seat {
    Side side;
    // Towards the middle of the edge: 1 from its start, -1 from its end.
    int inwards;
};

// In the order of `NudgeAnchoredPosition::Placement`.
constexpr std::array<Seat, 12> seats{{{Side::top, 1},
                                      {Side::right, 0},
                                      {Side::bottom, 1},
                                      {Side::left, 0},
                                      {Side::top, 1},
                                      {Side::top, -1},
                                      {Side::right, 1},
                                      {Side::right, -1},
                                      {Side::bottom, 1},
                                      {Side::bottom, -1},
                                      {Side::left, 1},
                                      {Side::left, -1}}};

Seat seatOf(const NudgeAnchoredPosition& position) {
    return seats.at(static_cast<size_t>(position.placement));
}

double clearance(double coordinate) {
    return coordinate == 0 ? cornerClearance : 0;
}

const QWidget* viewInFrontOf(const QWidget* view, const PassThroughView& container) {
    const QWidgetList views = container.subviews();
    return views.value(views.indexOf(view) + 1);
}

} // namespace

PointerView::PointerView(PassThroughView& container, const QWidget* nudgeView, Pointer pointer, const NudgeTheme& theme,
                         const Task& onTap)
    : Ornament(container, viewInFrontOf(nudgeView, container), pointer == Pointer::beacon ? onTap : Task()),
      pointer_(pointer), arrowColor_(theme.backgroundPrimaryColor), cornerRadius_(std::max(0.0, theme.cornerRadius)) {
    if (pointer == Pointer::arrow) {
        // The frame does not turn with the arrow, so on every side these leave one point of it on the nudge.
        size_ = {24, 12};
        overlap_ = 1;
        inset_ = 7;
    } else if (pointer == Pointer::beacon) {
        size_ = {theme.beacon.height, theme.beacon.height};
        setContent(BeaconView(theme), beaconOverhang(theme));
    }
}

void PointerView::updatePosition(const NudgeAnchoredPosition& position, const QRectF& contentFrame) {
    const QRectF frame = computeFrame(position, contentFrame);
    if (pointer_ == Pointer::arrow)
        setContent(ArrowView(arrowColor_, 90 * static_cast<int>(seatOf(position).side),
                             arrowBaseShift(position, frame, contentFrame)),
                   arrowOverhang);
    setFrame(frame);
}

// The tip points where the engine said, which may be at the nudge's very corner when the target is; the base stays on
// the straight part of the nudge's edge, where it meets the nudge without a gap.
QPointF PointerView::arrowBaseShift(const NudgeAnchoredPosition& position, const QRectF& frame,
                                    const QRectF& contentFrame) const {
    const Side side = seatOf(position).side;
    const bool isEdgeLevel = side == Side::top || side == Side::bottom;
    const double tip = isEdgeLevel ? frame.center().x() : frame.center().y();
    const double start = isEdgeLevel ? contentFrame.left() : contentFrame.top();
    const double end = isEdgeLevel ? contentFrame.right() : contentFrame.bottom();
    const double clearance = cornerRadius_ + size_.width() / 2;
    const double base =
        start + clearance <= end - clearance ? std::clamp(tip, start + clearance, end - clearance) : (start + end) / 2;
    const double shift = std::clamp(base - tip, -maxArrowBaseShift, maxArrowBaseShift);
    return isEdgeLevel ? QPointF(shift, 0) : QPointF(0, shift);
}

QRectF PointerView::computeFrame(const NudgeAnchoredPosition& position, const QRectF& contentFrame) const {
    if (!position.arrow)
        return {};
    const auto [side, inwards] = seatOf(position);
    const QPointF arrow = *position.arrow;
    const double x = contentFrame.left() + arrow.x() + inwards * clearance(arrow.x());
    const double y = contentFrame.top() + arrow.y() + inwards * (size_.height() + clearance(arrow.y()));
    // In the order of `Side`.
    const std::array origins{QPointF(x, position.y + contentFrame.height() - overlap_),
                             QPointF(contentFrame.left() - size_.width() + inset_, y),
                             QPointF(x, position.y - size_.height() + overlap_),
                             QPointF(contentFrame.right() - inset_, y)};
    return {origins.at(static_cast<size_t>(side)), size_};
}

} // namespace kestrelon
