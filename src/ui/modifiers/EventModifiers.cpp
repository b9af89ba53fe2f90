/*
 * Reports to callbacks when a view appears, goes away, is given a new size or carries a value that
 * changed. The nodes hand their callbacks to post instead of calling them in update, layout or
 * willUnmount themselves. Those of the watching nodes pass through deliver first, which drops them
 * while the environment is measuring.
 */
#include "ui/modifiers/Modifier.h"
#include "ui/tree/ViewTree.h"

namespace kestrelon {

namespace {

// These nodes only watch, so a stack arranges what is inside them. Unlike other modifiers they also work on nothing.
class WatchingNode : public ViewNode {
protected:
    void deliver(const Callback& action) {
        if (!environment().isMeasuring())
            post(action);
    }

private:
    void collectLayoutItems(std::vector<ViewNode*>& items) final { child().collectLayoutItems(items); }
};

class AppearNode final : public WatchingNode {
public:
    using Props = Callback;

    void update(const Callback& action) {
        // The flag is set even when deliver drops the action, so the first update is the only one
        // that can report.
        if (!std::exchange(hasAppeared_, true))
            deliver(action);
    }

private:
    bool hasAppeared_ = false;
};

class DisappearNode final : public WatchingNode {
public:
    using Props = Callback;

    void update(const Callback& action) { action_ = action; }

private:
    void willUnmount() override { deliver(action_); }

    Callback action_;
};

class ChangeNode final : public WatchingNode {
public:
    struct Props {
        ui::TrackedValue value;
        Callback action;
    };

    void update(const Props& props) {
        // The first value has nothing to differ from: the values 1, 1, 2 in three updates deliver
        // only the third time.
        if (!value_.changeTo(props.value))
            return;
        // Replacing the pointer frees the callback of an earlier change, so a post still waiting
        // finds its weak pointer empty and does nothing. willUnmount resets it to the same end.
        latest_ = std::make_shared<Callback>(props.action);
        deliver([&tree = tree(), change = std::weak_ptr(latest_)] {
            // The callbacks before this one may have changed the value again, or removed the view.
            tree.refresh();
            if (const auto action = change.lock())
                (*action)();
        });
    }

private:
    void willUnmount() override { latest_.reset(); }

    ui::TrackedValue value_;
    std::shared_ptr<Callback> latest_;
};

class SizeNode final : public ui::BehaviourNode<std::function<void(QSizeF)>> {
    void layout(const QRectF& bounds, const Proposal& proposal) override {
        ViewNode::layout(bounds, proposal);
        // The stored size starts out empty, so the first layout reports too; later ones report
        // only a different size.
        if (assign(size_, std::optional(bounds.size())))
            post([action = props(), size = bounds.size()] { action(size); });
    }

    std::optional<QSizeF> size_;
};

} // namespace

View View::onAppear(Callback action) const {
    return makeView<AppearNode>(std::move(action), {*this});
}

View View::onDisappear(Callback action) const {
    return makeView<DisappearNode>(std::move(action), {*this});
}

View View::onChangeOf(std::shared_ptr<void> value, Comparison equal, Callback action) const {
    return makeView<ChangeNode>({{std::move(value), equal}, std::move(action)}, {*this});
}

View View::measureSize(std::function<void(QSizeF)> action) const {
    return ui::modified<SizeNode>(*this, std::move(action));
}

} // namespace kestrelon
