/*
 * Sets which animation applies to changes below a view, and animates views as they come and go.
 * One node puts its animation on the tree while its children update. The other moves a presence
 * between 0 and 1, from which opacity, offset and scale are derived at painting.
 */
#include "ui/Painting.h"
#include "ui/modifiers/Modifier.h"
#include "ui/tree/ViewTree.h"

#include <QScopedValueRollback>

namespace kestrelon {

namespace {

class AnimationNode final : public ViewNode {
public:
    struct Props {
        std::optional<Animation> animation;
        ui::TrackedValue value;
    };

    void update(const Props& props) {
        // When the value has changed, its own animation counts even if absent; otherwise the
        // surrounding one is passed on.
        animation_ = value_.changeTo(props.value) ? props.animation : currentAnimation();
    }

    void updateChildren(const Views& views) override {
        // Put back afterwards, so that views outside this one do not update with it.
        const QScopedValueRollback scope(tree().changeAnimation, animation_);
        ViewNode::updateChildren(views);
    }

private:
    ui::TrackedValue value_;
    std::optional<Animation> animation_;
};

class TransitionNode final : public ViewNode {
public:
    using Props = Transition;

    void update(const Transition& transition) {
        // Read before `transition_` is set, since its absence marks the first update. Views that
        // are there before the first layout appear at once.
        const bool isInserted = !transition_ && tree().hasLaidOut();
        transition_ = transition;
        if (isInserted) {
            presence_ = Animated<double>(0);
            moveTo(1);
        }
    }

private:
    void moveTo(double presence) {
        if (presence_.moveTo(presence, transition_->animation ? transition_->animation : currentAnimation()))
            startAnimating();
    }

    bool transitionOut() override {
        // A repeated call must not start the movement anew; it only tells whether the view is
        // still leaving.
        if (presence_.target() != 0)
            moveTo(0);
        return presence_.isRunning();
    }

    bool advanceAnimations() override { return presence_.advance(); }

    QTransform childTransform() const override {
        if (presence_.value() == 1)
            return {};
        const QPointF offset = ui::interpolate(transition_->offset, {}, presence_.value());
        // Scaling comes first, so the offset is not scaled with it.
        return ui::scalingAbout(frame().center(), ui::interpolate(transition_->scale, 1, presence_.value())) *
               QTransform::fromTranslate(offset.x(), offset.y());
    }

    void paint(QPainter& painter) override {
        paintFaded(painter, paintBounds(), ui::interpolate(transition_->opacity, 1, presence_.value()),
                   [this](QPainter& faded) { paintChildren(faded); });
    }

    std::optional<Transition> transition_;
    Animated<double> presence_{1};
};

} // namespace

View View::animationOf(std::optional<Animation> animation, std::shared_ptr<void> value, Comparison equal) const {
    return makeView<AnimationNode>({animation, {std::move(value), equal}}, {*this});
}

View View::transition(const Transition& transition) const {
    return ui::modified<TransitionNode>(*this, transition);
}

} // namespace kestrelon
