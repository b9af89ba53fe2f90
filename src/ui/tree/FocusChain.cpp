#include "ui/tree/FocusChain.h"

#include "ui/HostingView.h"
#include "ui/Shapes.h"
#include "ui/tree/AccessibleHost.h"
#include "ui/tree/ViewTree.h"

#include <QPainter>

#include <algorithm>

namespace kestrelon::ui {

namespace {

constexpr double ringWidth = 2;
constexpr double ringCornerRadius = 4;

QRectF ringBounds(const ViewNode& node) {
    return node.frame().adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth);
}

} // namespace

void FocusChain::focus(ViewNode& node) {
    node.scrollIntoView(ringBounds(node));
    if (QWidget* widget = node.widget()) {
        clear();
        widget->setFocus(Qt::TabFocusReason);
        return;
    }
    tree_.host()->setFocus(Qt::OtherFocusReason);
    focused_ = &node;
    updateRing();
    announceFocus(*tree_.host(), node);
}

void FocusChain::clear() {
    focused_ = nullptr;
    updateRing();
}

bool FocusChain::step(bool isForward) {
    const std::vector<ViewNode*> nodes = stops(isForward);
    const QWidget* focusWidget = tree_.host()->window()->focusWidget();
    const auto current = std::ranges::find_if(nodes, [&](const ViewNode* node) {
        return node == focused_ || (node->widget() && node->widget()->isAncestorOf(focusWidget));
    });
    const auto next = current == nodes.end() ? nodes.begin() : current + 1;
    if (next == nodes.end())
        return false;
    focus(**next);
    return true;
}

bool FocusChain::enter(bool isForward) {
    const std::vector<ViewNode*> nodes = stops(isForward);
    if (!nodes.empty())
        focus(*nodes.front());
    return !nodes.empty();
}

void FocusChain::updateRing() {
    const QRectF area = focused_ && focused_->isShown() ? focused_->visiblePart(ringBounds(*focused_)) : QRectF();
    if (area == ringArea_)
        return;
    tree_.addDamage(std::exchange(ringArea_, area));
    tree_.addDamage(area);
}

void FocusChain::paintRing(QPainter& painter) const {
    if (!focused_ || ringArea_.isEmpty())
        return;
    const QRectF frame = focused_->frame();
    const std::optional<Silhouette> silhouette = focused_->silhouette();
    const bool fillsFrame = silhouette && silhouette->outline.boundingRect().contains(frame.adjusted(1, 1, -1, -1));
    const QPainterPath outline = fillsFrame ? silhouette->outline : RoundedRectangle(ringCornerRadius).path(frame);

    painter.save();
    painter.setClipRect(ringArea_, Qt::IntersectClip);
    painter.translate(focused_->mapToHost(frame).topLeft() - frame.topLeft());
    // The white line keeps the ring visible around a control that is filled with the tint.
    painter.strokePath(outline, QPen(focused_->environment().get<TintKey>(), 2 * ringWidth));
    painter.strokePath(outline, QPen(Qt::white, 1));
    painter.restore();
}

void FocusChain::forget(const ViewNode& node) {
    if (focused_ == &node)
        clear();
}

std::vector<ViewNode*> FocusChain::stops(bool isForward) const {
    std::vector<ViewNode*> nodes;
    for (const AccessibilityElement& element : tree_.elements()) {
        ViewNode* node = element.node;
        if (node && node->isFocusable() && node->receivesInput() && (nodes.empty() || nodes.back() != node))
            nodes.push_back(node);
    }
    if (!isForward)
        std::ranges::reverse(nodes);
    return nodes;
}

} // namespace kestrelon::ui
