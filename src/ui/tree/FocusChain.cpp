/*
 * Moves the keyboard focus among the controls of a tree and paints the ring around the focused
 * one. stops() makes an ordered list of the focusable nodes; step, enter, wrap and
 * applyContinuation choose a place in it, and moveTo passes that node to focus(). A node with a
 * widget gets Qt's focus there, while for a painted one the host takes it and focused_ remembers
 * the node. move_ is set only while a move is running, so that whoever gains or loses the focus
 * can read it.
 */
#include "ui/tree/FocusChain.h"

#include "ui/HostingView.h"
#include "ui/Shapes.h"
#include "ui/tree/AccessibleHost.h"
#include "ui/tree/ViewTree.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace kestrelon::ui {

namespace {

// The ring lies outside the control, apart from it, so that it hides nothing of it and stands out against whatever
// fills the control.
constexpr double ringGap = 2;
constexpr double ringWidth = 2;
constexpr double ringReach = ringGap + ringWidth + 1; // With a pixel for the antialiasing.
constexpr double ringCornerRadius = 4;

// Everything the ring can touch: it reaches 2 + 2 + 1 = 5 out on each side, so a control of 20 by
// 20 needs 30 by 30.
QRectF ringBounds(const ViewNode& node) {
    return node.frame().adjusted(-ringReach, -ringReach, ringReach, ringReach);
}

// Where a control stands in reading order. One that is scrolled out of sight stands at the edge of the view that hides
// it, so that Tab reaches it, and scrolls it into sight, before what lies beyond that view.
QRectF readingFrame(const ViewNode& node) {
    QRectF frame = node.frame();
    for (const ViewNode* around = node.parent(); around; around = around->parent()) {
        frame = around->childTransform().mapRect(frame);
        if (around->clipsChildren()) {
            const QRectF clip = around->frame();
            // Only the vertical edges are clamped. With a clip from 100 to 300, a control at 350
            // to 370 shrinks to a line at 300 and so comes before one at 310 outside the view.
            frame.setCoords(frame.left(), std::clamp(frame.top(), clip.top(), clip.bottom()), frame.right(),
                            std::clamp(frame.bottom(), clip.top(), clip.bottom()));
        }
    }
    return frame;
}

// A stroke runs along the middle of its pen, so half of the width lies outside; hence twice the
// distance. Uniting it with the outline fills the inside.
QPainterPath grown(const QPainterPath& outline, double distance) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * distance);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(outline).united(outline);
}

} // namespace

void FocusChain::focus(ViewNode& node) {
    // Scrolls first, since updateRing measures where the control is visible now.
    node.scrollIntoView(ringBounds(node));
    if (QWidget* widget = node.widget()) {
        clear();
        widget->setFocus(Qt::TabFocusReason);
        return;
    }
    tree_.host()->setFocus(Qt::OtherFocusReason);
    focused_ = &node;
    updateRing();
    // Comes after focused_ is set, because a screen reader that asks for the element's state has
    // it compared with that.
    announceFocus(*tree_.host(), node);
}

void FocusChain::clear() {
    focused_ = nullptr;
    updateRing();
}

bool FocusChain::step(bool isForward) {
    const std::vector<Stop> nodes = stops(isForward);
    const QWidget* focusWidget = tree_.host()->window()->focusWidget();
    // The present control is either the painted one or the one whose widget holds Qt's focus. If
    // there is neither, the step goes to index 0.
    const auto current = std::ranges::find_if(nodes, [&](const Stop& stop) {
        return stop.node == focused_ || (stop.node->widget() && stop.node->widget()->isAncestorOf(focusWidget));
    });
    const size_t next = current == nodes.end() ? 0 : size_t(current - nodes.begin()) + 1;
    return moveTo(nodes, next, {.isForward = isForward});
}

bool FocusChain::enter(bool isForward) {
    return moveTo(stops(isForward), 0, {.isForward = isForward});
}

bool FocusChain::wrap(bool isForward) {
    return moveTo(stops(isForward), 0, {.isForward = isForward, .passesEnd = true});
}

// The host takes the focus from an editor while move_ says that the move passes the end. clear()
// waits until afterwards, so that a continueFrom called meanwhile still finds the painted control
// in focused_.
bool FocusChain::leave(bool isForward) {
    const auto previous = std::exchange(move_, FocusMove{.isForward = isForward, .passesEnd = true});
    tree_.host()->setFocus(Qt::OtherFocusReason);
    move_ = previous;
    clear();
    return continuation_.has_value();
}

bool FocusChain::moveTo(const std::vector<Stop>& stops, size_t index, FocusMove move) {
    if (index >= stops.size())
        return false;
    // Puts the former value back instead of clearing it, so that a move started within another
    // leaves the outer one intact.
    const auto previous = std::exchange(move_, move);
    focus(*stops[index].node);
    move_ = previous;
    return true;
}

void FocusChain::continueFrom(const QString& identifier, bool isForward, bool onlyFromKeyboard) {
    // A later request replaces an earlier one, but one that is turned down here leaves it in
    // place.
    if (!onlyFromKeyboard || focused_)
        continuation_ = Continuation{identifier, isForward};
}

void FocusChain::applyContinuation() {
    // Taken out before anything else, so a request is used once even if its control is not found,
    // and one made during the move below waits for the next call.
    const std::optional<Continuation> continuation = std::exchange(continuation_, std::nullopt);
    if (!continuation || !tree_.host())
        return;
    const std::vector<Stop> nodes = stops(continuation->isForward);
    const auto from = std::ranges::find(nodes, continuation->identifier, &Stop::identifier);
    if (from == nodes.end())
        return;
    const size_t next = size_t(from - nodes.begin()) + 1;
    // If the named control is the last of three, next is 3 and moveTo fails, so the focus goes
    // round to index 0.
    if (!moveTo(nodes, next, {.isForward = continuation->isForward}))
        moveTo(nodes, 0, {.isForward = continuation->isForward, .passesEnd = true});
}

void FocusChain::updateRing() {
    const QRectF area = focused_ && focused_->isShown() ? focused_->visiblePart(ringBounds(*focused_)) : QRectF();
    if (area == ringArea_)
        return;
    // Both the old and the new area need painting, or a ring that moves would leave its old self
    // behind.
    tree_.addDamage(std::exchange(ringArea_, area));
    tree_.addDamage(area);
}

void FocusChain::paintRing(QPainter& painter) const {
    if (!focused_ || ringArea_.isEmpty())
        return;
    const QRectF frame = focused_->frame();
    const std::optional<Silhouette> silhouette = focused_->silhouette();
    // Follows the control's own shape only if that spans the frame to within a pixel. A small
    // shape in a wide frame gets a rounded rectangle around the whole frame instead.
    const bool fillsFrame = silhouette && silhouette->outline.boundingRect().contains(frame.adjusted(1, 1, -1, -1));
    const QPainterPath outline = fillsFrame ? silhouette->outline : RoundedRectangle(ringCornerRadius).path(frame);

    painter.save();
    // ringArea_ is in the host's coordinates, so the clip is set before the painter is moved to
    // the node's.
    painter.setClipRect(ringArea_, Qt::IntersectClip);
    painter.translate(focused_->mapToHost(frame).topLeft() - frame.topLeft());
    // The outline grown by 4 minus the outline grown by 2 leaves a band 2 wide, 2 away from the
    // control.
    painter.fillPath(grown(outline, ringGap + ringWidth).subtracted(grown(outline, ringGap)),
                     focused_->environment().get<TintKey>());
    painter.restore();
}

// focused_ is a plain pointer, so this has to be called before a node is destroyed.
void FocusChain::forget(const ViewNode& node) {
    if (focused_ == &node)
        clear();
}

std::vector<FocusChain::Stop> FocusChain::stops(bool isForward) const {
    std::vector<Stop> stops;
    for (const AccessibilityElement& element : tree_.elements()) {
        ViewNode* node = element.node;
        if (!node || !node->isFocusable() || !node->receivesInput())
            continue;
        // Neighboring elements of one node make a single stop, named by the first identifier that
        // is not empty.
        if (!stops.empty() && stops.back().node == node) {
            if (stops.back().identifier.isEmpty())
                stops.back().identifier = element.identifier;
            continue;
        }
        stops.push_back({node, readingFrame(*node), element.identifier});
    }
    // Sorted by their tops, a control joins a row when it starts above the middle of the row's first control, the
    // highest of the row; within a row, the leftmost comes first.
    std::ranges::stable_sort(stops, {}, [](const Stop& stop) { return stop.frame.top(); });
    // If the first control spans 0 to 40, its middle is 20: one that starts at 12 joins the row,
    // one at 20 begins the next. Controls clamped to the same edge have no height, so each is a
    // row of its own and they keep the order of the elements.
    for (auto row = stops.begin(); row != stops.end();) {
        const double middle = row->frame.center().y();
        const auto end =
            std::find_if(std::next(row), stops.end(), [&](const Stop& stop) { return stop.frame.top() >= middle; });
        // A row reads from its leading edge.
        const bool isFromRight = isRightToLeft(row->node->environment());
        std::stable_sort(row, end, [isFromRight](const Stop& a, const Stop& b) {
            return isFromRight ? a.frame.right() > b.frame.right() : a.frame.left() < b.frame.left();
        });
        row = end;
    }
    // Reversing the finished list makes Shift+Tab retrace the way of Tab exactly, and lets callers
    // add 1 in both directions.
    if (!isForward)
        std::ranges::reverse(stops);
    return stops;
}

} // namespace kestrelon::ui
