#pragma once

#include "ui/ViewNode.h"

namespace kestrelon::ui {

// The keyboard focus among the controls of one tree, in reading order. An editor has Qt's focus itself; for a
// painted control the host has it, and a ring shows on which.
class FocusChain {
public:
    explicit FocusChain(ViewTree& tree) : tree_(tree) {}

    // The painted control that has the focus.
    ViewNode* focused() const { return focused_; }
    void focus(ViewNode& node);
    void clear();

    // Returns false when there is no control left in that direction.
    bool step(bool isForward);
    // Focuses the first or the last control, if there is any.
    bool enter(bool isForward);

    // Something has moved.
    void updateRing();
    void paintRing(QPainter& painter) const;
    void forget(const ViewNode& node);

private:
    std::vector<ViewNode*> stops(bool isForward) const;

    ViewTree& tree_;
    ViewNode* focused_ = nullptr;
    QRectF ringArea_;
};

} // namespace kestrelon::ui
