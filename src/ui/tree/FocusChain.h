#pragma once

#include "ui/ViewNode.h"

namespace kestrelon::ui {

// A move of the keyboard focus by Tab or Shift+Tab.
struct FocusMove {
    bool isForward = true;
    // Past the last control or before the first: round to the other end, or out of the view.
    bool passesEnd = false;
};

// The keyboard focus among the controls of one tree, in reading order: rows from top to bottom, each from left to
// right. An editor has Qt's focus itself; for a painted control the host has it, and a ring shows on which.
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
    // Goes round from one end to the other, as inside a modal.
    bool wrap(bool isForward);
    // Takes the focus from the control that has it, to let Tab go on outside the view. Returns true if a continuation
    // was asked for meanwhile: the view keeps the focus then, and Tab should stop here.
    bool leave(bool isForward);
    // While a Tab or Shift+Tab moves the focus: how. Editors read it when they gain or lose the focus.
    const std::optional<FocusMove>& currentMove() const { return move_; }

    // Once the pending changes are applied, focuses the control after, or before, the one with this accessibility
    // identifier. Nothing happens if that one is not there by then, or, with `onlyFromKeyboard`, if no painted
    // control had the focus when this was asked.
    void continueFrom(const QString& identifier, bool isForward, bool onlyFromKeyboard = false);
    void applyContinuation();

    // Something has moved.
    void updateRing();
    void paintRing(QPainter& painter) const;
    void forget(const ViewNode& node);

private:
    struct Stop {
        ViewNode* node;
        QRectF frame;
        QString identifier;
    };
    struct Continuation {
        QString identifier;
        bool isForward;
    };

    std::vector<Stop> stops(bool isForward) const;
    bool moveTo(const std::vector<Stop>& stops, size_t index, FocusMove move);

    ViewTree& tree_;
    ViewNode* focused_ = nullptr;
    QRectF ringArea_;
    std::optional<FocusMove> move_;
    std::optional<Continuation> continuation_;
};

} // namespace kestrelon::ui
