// How a node comes, changes and goes.

#include "ui/ViewNode.h"

#include "ui/tree/ViewTree.h"

#include <QMultiHash>

namespace kestrelon {

namespace {

class EmptyNode final : public ViewNode {
    bool isEmpty() const override { return true; }
};

ui::TypeTag typeOf(const View& view) {
    return view.element() ? view.element()->type() : nullptr;
}

bool isSameView(const View& a, const View& b) {
    return typeOf(a) == typeOf(b) && a.identity() == b.identity();
}

// For each view, the node of `nodes` that goes on showing it, or null. Views with an id find their node wherever it
// is; the others are paired in order. What is left in `nodes` has been removed.
ViewNode::Nodes takeMatches(ViewNode::Nodes& nodes, const Views& views) {
    // The hash holds nodes with an id, several under one id if it is duplicated.
    // `QMultiHash::take` hands out the entry inserted last, as `back` does for the vector.
    QMultiHash<QString, size_t> identified;
    std::vector<size_t> anonymous;
    // Backwards, so that both hand out the earliest node first.
    for (size_t index = nodes.size(); index-- > 0;) {
        if (const auto& identity = nodes[index]->view().identity())
            identified.insert(*identity, index);
        else
            anonymous.push_back(index);
    }

    // Becomes as long as `views`, one entry for each, which is what lets the caller match children
    // to views by index.
    ViewNode::Nodes matches;
    for (const View& view : views) {
        std::optional<size_t> index;
        if (view.identity() && identified.contains(*view.identity())) {
            index = identified.take(*view.identity());
        } else if (!view.identity() && !anonymous.empty()) {
            index = anonymous.back();
            anonymous.pop_back();
        }
        // A candidate of another type is used up all the same. With anonymous nodes A, B and a
        // single view of B's type, the view is paired with A and gets null; both nodes stay behind
        // as removed, and a new B is made.
        matches.push_back(index && isSameView(nodes[*index]->view(), view) ? std::move(nodes[*index]) : nullptr);
    }
    return matches;
}

} // namespace

ViewNode::ViewNode() = default;

ViewNode::~ViewNode() {
    // `makeChild` sets the tree only after construction. A removed node has already been forgotten
    // in `unmount`, so forgetting has to work twice.
    if (tree_)
        tree_->forget(*this);
}

void ViewNode::setChildren(const Views& views, const Environment& environment) {
    const auto viewOf = [](const auto& node) -> const View& { return node->view(); };
    const bool isRearranged = !std::ranges::equal(children_, views, isSameView, viewOf);
    // Asked before the rearrangement, because the answer may depend on the children; the second
    // question comes after `show` has brought the new ones up to date.
    const bool wasEmpty = isRearranged && isEmpty();
    const bool isNew = children_.empty() && !isPlaced_;
    if (isRearranged)
        rearrangeChildren(views);
    // Runs for unchanged lists too: the same types and ids can still carry other properties or
    // another environment, and only `show` compares those.
    for (size_t index = 0; index < views.size(); ++index)
        children_[index]->show(views[index], environment);
    // The backgrounds and borders around a view come and go with it, without moving.
    if (isRearranged && !isNew && wasEmpty != isEmpty())
        tree_->damageAll();
}

void ViewNode::rearrangeChildren(const Views& views) {
    Nodes previous = std::exchange(children_, {});
    children_ = takeMatches(previous, views);
    for (size_t index = 0; index < views.size(); ++index) {
        if (!children_[index])
            children_[index] = makeChild(views[index]);
    }
    // Matched nodes were moved out and left null, so what remains has found no view.
    for (auto& node : previous) {
        if (node)
            removeChild(std::move(node));
    }
    invalidateBounds();
    setNeedsLayout();
}

// The tree and parent are in place before `show` calls the first `update`, which may already
// schedule work with the tree. Until then the node has neither view nor environment.
std::unique_ptr<ViewNode> ViewNode::makeChild(const View& view) {
    std::unique_ptr<ViewNode> node = view.element() ? view.element()->makeNode() : std::make_unique<EmptyNode>();
    node->tree_ = tree_;
    node->parent_ = this;
    return node;
}

void ViewNode::show(const View& view, const Environment& environment) {
    const auto& element = view.element();
    const auto& shown = view_.element();
    // The shared pointer is compared first, which spares comparing contents. The environment
    // counts as well, since `update` reads it; a new node has no element yet and so is never
    // skipped.
    const bool isUnchanged = shown && environment == environment_ && (element == shown || element->equals(*shown));
    if (isUnchanged)
        return;
    view_ = view;
    environment_ = environment;
    if (element)
        element->update(*this);
}

// The damage is reported while the node still belongs to the tree. The whole subtree is unmounted
// even if a transition follows; without one, the node is destroyed on return.
void ViewNode::removeChild(std::unique_ptr<ViewNode> node) {
    node->setNeedsDisplay();
    node->unmount();
    if (node->transitionOut()) {
        leaving_.push_back(std::move(node));
        startAnimating();
    }
}

// Nodes in `leaving_` are not visited, as `removeChild` unmounted them when they left.
void ViewNode::unmount() {
    for (const auto& node : children_)
        node->unmount();
    willUnmount();
    tree_->forget(*this);
}

// Hands the question down a chain of single children. The size check also guards `child`, which
// needs a first child.
bool ViewNode::transitionOut() {
    return children_.size() == 1 && child().transitionOut();
}

// Damages the place before and after the step, so that a moving node leaves no trail. The steps
// are separate statements because a short-circuiting `||` would hold one animation back while
// another runs. Nodes whose transition has ended are destroyed here, and the rest keep this node
// animating.
bool ViewNode::advance() {
    setNeedsDisplay();
    const bool isMoving = frame_.advance();
    const bool isChanging = advanceAnimations();
    std::erase_if(leaving_, [](const auto& node) { return !node->transitionOut(); });
    setNeedsDisplay();
    return isMoving || isChanging || !leaving_.empty();
}

void ViewNode::post(Callback action) {
    tree_->post(std::move(action));
}

void ViewNode::repaintAfter(double seconds) {
    tree_->repaintAfter(*this, seconds);
}

HostingView* ViewNode::host() const {
    return tree_->host();
}

void ViewNode::setNeedsRebuild() {
    tree_->scheduleRebuild(*this);
}

void ViewNode::followGeometry() {
    tree_->followGeometry(*this);
}

void ViewNode::startAnimating() {
    tree_->startAnimating(*this);
}

std::optional<Animation> ViewNode::currentAnimation() const {
    return tree_->changeAnimation;
}

} // namespace kestrelon
