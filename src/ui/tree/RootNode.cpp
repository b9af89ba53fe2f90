#include "ui/tree/RootNode.h"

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

void RootNode::updateEnvironment() {
    environment_ = Environment()
                       .with(typeTag<ScreenTraitsKey>, std::make_shared<ScreenTraits>(traits_))
                       .with(typeTag<SafeAreaInsetsKey>, std::make_shared<QMarginsF>(safeAreaInsets_));
    setNeedsRebuild();
}

} // namespace kestrelon::ui
