/*
 * Makes views answer to taps and drags, or changes how input finds them. Each modifier wraps a
 * non-empty view in a node that answers from the properties of its last update, so new ones count
 * from the next question or event on, without a layout.
 */
#include "ui/modifiers/Modifier.h"

#include <QLineF>

#include <variant>

namespace kestrelon {

namespace {

class TapNode final : public ui::BehaviourNode<Callback> {
    bool isSolidAt(QPointF) const override { return true; }
    bool takesTapAt(QPointF) const override { return isEnabled(); }
    // Whole backdrops take taps too, and should not look like a link.
    Qt::CursorShape cursor() const override { return Qt::ArrowCursor; }

    void tap(QPointF) override {
        // The copy keeps the callback alive while it runs, even if that replaces the properties or
        // removes this node.
        if (const Callback action = props())
            action();
    }
};

class DragNode final : public ui::BehaviourNode<DragGesture> {
    bool isSolidAt(QPointF) const override { return true; }

    bool takesDrag(QPointF translation) const override {
        // Only a horizontal gesture tests the direction, and a tie passes: (10, 10) does, (6, 8)
        // does not. For other gestures (6, 8) has a length of 10, just enough for a minimum of 10.
        const bool isAlongAxis = !props().isHorizontal || std::abs(translation.x()) >= std::abs(translation.y());
        return isEnabled() && isAlongAxis && QLineF({}, translation).length() >= props().minimumDistance;
    }

    void dragMoved(QPointF translation) override {
        if (const auto action = props().onChanged)
            action(translation);
    }

    void dragEnded(QPointF translation) override {
        if (const auto action = props().onEnded)
            action(translation);
    }
};

class ContentShapeNode final : public ui::BehaviourNode<std::monostate> {
    bool isSolidAt(QPointF) const override { return true; }
};

class HitTestingNode final : public ui::BehaviourNode<bool> {
    bool passesInput() const override { return props(); }
};

} // namespace

View View::onTapGesture(Callback action) const {
    return ui::modified<TapNode>(*this, std::move(action));
}

View View::gesture(DragGesture drag) const {
    return ui::modified<DragNode>(*this, std::move(drag));
}

View View::contentShape() const {
    return ui::modified<ContentShapeNode>(*this, {});
}

View View::allowsHitTesting(bool isAllowed) const {
    return ui::modified<HitTestingNode>(*this, isAllowed);
}

} // namespace kestrelon
