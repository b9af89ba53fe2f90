#pragma once

#include "ui/ViewNode.h"

namespace kestrelon::ui {

// Turns the host's mouse events into taps, drags, hovering and scrolling. Points are in the host's coordinates.
class PointerRouter {
public:
    explicit PointerRouter(ViewTree& tree) : tree_(tree) {}

    void press(QPointF point);
    void move(QPointF point);
    // May destroy the host, as may `tapAt`.
    void release(QPointF point);
    void tapAt(QPointF point);
    void leave();
    // The release will never come.
    void cancel();
    bool scroll(QPointF point, double distance);

    QPointF pressPoint() const { return pressPoint_; }
    void forget(const ViewNode& node);

private:
    // The nodes under the point, innermost first.
    ViewNode::Path hitTest(QPointF point) const;
    ViewNode* tapTarget(const ViewNode::Path& path, QPointF point) const;
    QPointF translationTo(QPointF point) const;
    void beginDragIfWanted(QPointF translation);
    void setHovered(ViewNode* node);

    ViewTree& tree_;
    ViewNode::Path pressedPath_;
    QPointF pressPoint_;
    QPointF globalPressPoint_;
    ViewNode* pressed_ = nullptr;
    ViewNode* dragged_ = nullptr;
    ViewNode* hovered_ = nullptr;
};

} // namespace kestrelon::ui
