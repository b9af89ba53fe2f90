/*
 * Keeps the inputs that come from the window, and turns them into the environment under which the
 * root view is built. A setter that changes a value makes a new environment and asks for a
 * rebuild, which hands the view and that environment to the child.
 */
#include "ui/tree/RootNode.h"

#include "ui/tree/ViewTree.h"

namespace kestrelon::ui {

void RootNode::setView(const View& view) {
    view_ = view;
    setNeedsRebuild();
}

void RootNode::setTraits(const ScreenTraits& traits) {
    if (assign(traits_, traits))
        updateEnvironment();
}

void RootNode::setSafeAreaInsets(const QMarginsF& insets) {
    if (assign(safeAreaInsets_, insets))
        updateEnvironment();
}

void RootNode::setLayoutDirection(Qt::LayoutDirection direction) {
    if (assign(direction_, direction)) {
        updateEnvironment();
        setNeedsLayout();
    }
}

void RootNode::rebuild() {
    // Setters given values equal to the defaults may never have made an environment, so the first
    // rebuild does it.
    if (!hasEnvironment_)
        makeEnvironment();
    setChildren({view_}, environment_);
}

void RootNode::updateEnvironment() {
    makeEnvironment();
    setNeedsRebuild();
}

void RootNode::makeEnvironment() {
    // Views may keep this function longer than the tree lives, so it holds the tree weakly and
    // does nothing once that is gone.
    const FocusContinuationKey::Value continueFocus =
        [tree = tree().weak_from_this()](const QString& identifier, bool isForward, bool onlyFromKeyboard) {
            if (const auto alive = tree.lock())
                alive->focus().continueFrom(identifier, isForward, onlyFromKeyboard);
        };
    environment_ =
        Environment()
            .with(typeTag<ScreenTraitsKey>, std::make_shared<ScreenTraits>(traits_))
            .with(typeTag<SafeAreaInsetsKey>, std::make_shared<QMarginsF>(safeAreaInsets_))
            .with(typeTag<LayoutDirectionKey>, std::make_shared<Qt::LayoutDirection>(direction_))
            .with(typeTag<FocusContinuationKey>, std::make_shared<FocusContinuationKey::Value>(continueFocus));
    hasEnvironment_ = true;
}

} // namespace kestrelon::ui
