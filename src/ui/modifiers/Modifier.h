#pragma once

#include "ui/ViewNode.h"

namespace kestrelon::ui {

// The node around `content`. Nothing stays nothing, at no cost.
template <class Node>
View modified(const View& content, typename Node::Props props) {
    return content.element() ? makeView<Node>(std::move(props), {content}) : View();
}

// A node that keeps its properties, and is laid out again when they change.
template <class Properties>
class LayoutNode : public ViewNode {
public:
    using Props = Properties;

    void update(const Props& props) {
        if (assign(props_, props))
            setNeedsLayout();
    }

protected:
    const Props& props() const { return props_; }

private:
    Props props_{};
};

// A node that keeps its properties, which change nothing about size or looks.
template <class Properties>
class BehaviourNode : public ViewNode {
public:
    using Props = Properties;

    void update(const Props& props) { props_ = props; }

protected:
    const Props& props() const { return props_; }

private:
    Props props_{};
};

inline QTransform scalingAbout(QPointF center, double scale) {
    return QTransform::fromTranslate(center.x(), center.y()).scale(scale, scale).translate(-center.x(), -center.y());
}

// A value of any type that can be told from its successor.
struct TrackedValue {
    std::shared_ptr<void> value;
    View::Comparison equal = nullptr;

    // Takes over `next`, and returns whether it differs from a value held before.
    bool changeTo(const TrackedValue& next) {
        const bool hasChanged = value && (equal != next.equal || !equal(value.get(), next.value.get()));
        *this = next;
        return hasChanged;
    }
};

} // namespace kestrelon::ui
