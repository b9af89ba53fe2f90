/*
 * Gathers what the nodes ask for and works it off in one flush per turn of the main queue. A flush
 * alternates `refresh`, which rebuilds, lays out and updates geometry, with the delivery of
 * callbacks, or of the ideal size once no callback waits, until nothing is left or the passes run
 * out. Callbacks and geometry updates can run code that detaches the tree, so `host_` is checked
 * again between steps and a shared pointer keeps the tree alive. Nodes are held by bare pointer
 * and must be dropped through `forget`.
 */
#include "ui/tree/ViewTree.h"

#include "platform/MainQueue.h"
#include "ui/HostingView.h"
#include "ui/tree/AccessibleHost.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>

namespace kestrelon::ui {

namespace {

// Views whose callbacks keep changing each other are cut off here, so that they cannot hang the host.
constexpr int maxPasses = 32;

int depthOf(const ViewNode& node) {
    return node.parent() ? depthOf(*node.parent()) + 1 : 0;
}

} // namespace

ViewTree::ViewTree(HostingView& host) : host_(&host), root_(std::make_unique<RootNode>()) {
    root_->tree_ = this;
}

ViewTree::~ViewTree() = default;

// The host is cleared first, so whatever the nodes ask for while they unmount schedules no flush
// and no painting. Callbacks queued earlier are dropped; those posted during the unmount run last,
// when the nodes are gone. The empty element list is set after the unmount, because `forget`
// resets it and `elements` would otherwise reach for the missing root.
void ViewTree::detach() {
    host_ = nullptr;
    callbacks_.clear();
    nextFrame_.cancel();
    root_->unmount();
    root_.reset();
    elements_.emplace();
    for (const Callback& farewell : std::exchange(callbacks_, {}))
        farewell();
}

QSizeF ViewTree::sizeThatFits(const Proposal& proposal) {
    // Asked from within an update, it measures the tree as it stands, since a nested rebuild would
    // interfere with the one under way.
    if (!isUpdating_) {
        const QScopedValueRollback updating(isUpdating_, true);
        rebuildPending();
    }
    return root_->sizeThatFits(proposal);
}

void ViewTree::refresh() {
    if (!host_ || isUpdating_)
        return;
    // Declared before the rollback, so that it is released after it: the rollback still writes to
    // a member of the tree.
    const auto keepAlive = shared_from_this();
    const QScopedValueRollback updating(isUpdating_, true);
    // A resized host is noticed here, without anyone having asked for a layout.
    if (laidOutIn_ != host_->contentsRect())
        scheduleLayout();
    const auto hasWork = [this] { return host_ && (needsLayout_ || needsGeometryUpdate_ || !rebuilds_.empty()); };
    for (int pass = 0; pass < maxPasses && hasWork(); ++pass) {
        rebuildPending();
        layOut();
        updateGeometry();
    }
}

// Each round does one thing after its refresh, so a callback finds a tree that has taken in the
// changes of the round before. Callbacks left over after the last round wait for the next flush.
void ViewTree::flush() {
    if (isUpdating_)
        return;
    const auto keepAlive = shared_from_this();
    // What is asked for from here on is done by this very call.
    isFlushScheduled_ = true;
    for (int pass = 0; host_ && pass < maxPasses; ++pass) {
        refresh();
        // The ideal size waits for the views' own callbacks, which often change it.
        if (!callbacks_.empty())
            deliverCallbacks();
        else if (needsIdealSize_)
            reportIdealSize();
        else
            break;
    }
    refresh();
    isFlushScheduled_ = false;
    if (!host_)
        return;
    focus_.applyContinuation();
    announceContentChange(*host_);
}

void ViewTree::rebuildPending() {
    const ReadObserver unobserved;
    // Parents first: their rebuild takes their children off the list.
    while (!rebuilds_.empty()) {
        const auto next = std::ranges::min_element(rebuilds_, {}, &Rebuild::depth);
        // Copied and erased before the rebuild, which may add to the list and so move its entries.
        const Rebuild rebuild = *next;
        rebuilds_.erase(next);
        // Take an animated, a plain and an animated rebuild, with a layout pending since the
        // first: the plain one empties `layoutAnimation`, and the third cannot set it again.
        changeAnimation = rebuild.animation;
        // Frames move smoothly only when everything that moves them was meant to be animated.
        layoutAnimation = !needsLayout_ || layoutAnimation ? rebuild.animation : std::nullopt;
        rebuild.node->rebuild();
        elements_.reset();
        needsGeometryUpdate_ = true;
    }
    changeAnimation.reset();
}

void ViewTree::layOut() {
    // Lowered before the work, so that a layout asked for meanwhile gets another pass.
    if (std::exchange(needsLayout_, false)) {
        const ReadObserver unobserved;
        // A layout in a new rectangle is not animated: frames follow the host's resizing at once.
        if (std::exchange(laidOutIn_, host_->contentsRect()) != host_->contentsRect())
            layoutAnimation.reset();
        root_->placeAligned(laidOutIn_, Proposal::exactly(laidOutIn_.size()), Alignment::center);
        hasLaidOut_ = needsIdealSize_ = needsGeometryUpdate_ = true;
        host_->didLayOut.notify();
    }
    layoutAnimation.reset();
}

// Walks the followers by index, since `followGeometry` may grow the list and `forget` shrink it
// during the calls.
void ViewTree::updateGeometry() {
    if (!std::exchange(needsGeometryUpdate_, false))
        return;
    elements_.reset();
    // Moving a widget or the focus runs the host app's code, which may delete the hosting view.
    for (size_t index = 0; index < followers_.size(); ++index)
        followers_[index]->geometryDidChange();
    focus_.updateRing();
}

void ViewTree::reportIdealSize() {
    needsIdealSize_ = false;
    const QSizeF size = host_->sizeThatFits({.width = host_->width()});
    // An unchanged size ends here. Otherwise a report that leads to a layout, which asks for the
    // ideal size again, would keep the flush going.
    if (std::exchange(idealSize_, size) == size)
        return;
    host_->updateGeometry();
    // A copy, since the call may destroy the host that owns the original.
    if (const auto report = host_->onIdealSizeChange)
        report(size);
}

void ViewTree::deliverCallbacks() {
    const ReadObserver unobserved;
    // Takes the whole batch, so callbacks posted by these wait for the next round, after a
    // refresh. One that detaches the tree silences the rest.
    for (const Callback& callback : std::exchange(callbacks_, {})) {
        if (host_)
            callback();
    }
}

void ViewTree::paint(QPainter& painter, const QRectF& damage) {
    paintArea = damage;
    root_->draw(painter);
    focus_.paintRing(painter);
}

const AccessibilityElements& ViewTree::elements() {
    if (!elements_) {
        AccessibilityElements elements;
        if (!root_->isEmpty())
            root_->describe(elements);
        elements_ = std::move(elements);
    }
    return *elements_;
}

void ViewTree::scheduleFlush() {
    if (!host_ || std::exchange(isFlushScheduled_, true))
        return;
    MainQueue::post([tree = weak_from_this()] {
        if (const auto alive = tree.lock()) {
            // Lowered even if `flush` then returns early because an update is running; left up, it
            // would block every later request.
            alive->isFlushScheduled_ = false;
            alive->flush();
        }
    });
}

// A node is listed once. A later request with an animation replaces the earlier one's, while a
// plain one leaves it alone.
void ViewTree::scheduleRebuild(ViewNode& node) {
    const auto pending = std::ranges::find(rebuilds_, &node, &Rebuild::node);
    if (pending == rebuilds_.end())
        rebuilds_.push_back({depthOf(node), &node, ambientAnimation()});
    else if (ambientAnimation())
        pending->animation = ambientAnimation();
    scheduleFlush();
}

// An empty result means either that no rebuild was pending or that it had no animation.
std::optional<Animation> ViewTree::takeRebuild(const ViewNode& node) {
    const auto pending = std::ranges::find(rebuilds_, &node, &Rebuild::node);
    if (pending == rebuilds_.end())
        return std::nullopt;
    const std::optional<Animation> animation = pending->animation;
    rebuilds_.erase(pending);
    return animation;
}

void ViewTree::scheduleLayout() {
    needsLayout_ = true;
    scheduleFlush();
}

void ViewTree::scheduleGeometryUpdate() {
    needsGeometryUpdate_ = true;
    elements_.reset();
    scheduleFlush();
}

void ViewTree::post(Callback action) {
    if (action)
        callbacks_.push_back(std::move(action));
    scheduleFlush();
}

void ViewTree::followGeometry(ViewNode& node) {
    if (std::ranges::find(followers_, &node) == followers_.end())
        followers_.push_back(&node);
    scheduleGeometryUpdate();
}

void ViewTree::startAnimating(ViewNode& node) {
    animating_.insert(&node);
    if (!nextFrame_)
        nextFrame_ = MainQueue::every(animationFrameInterval, [this] { advanceAnimations(); });
}

void ViewTree::advanceAnimations() {
    // Walks a copy, since a step may add or remove nodes. The lookup comes first, as the copy may
    // hold a node that is gone.
    for (ViewNode* node : std::vector(animating_.begin(), animating_.end())) {
        // One node's step may end another's life.
        if (animating_.contains(node) && !node->advance())
            animating_.erase(node);
    }
    scheduleGeometryUpdate();
    if (animating_.empty())
        nextFrame_.cancel();
}

void ViewTree::repaintAfter(ViewNode& node, double seconds) {
    Subscription& timer = repaints_[&node];
    // While a timer is pending, further requests for the node are ignored, even for an earlier
    // time.
    if (!timer) {
        timer = MainQueue::after(Seconds(seconds), [this, node = &node] {
            node->setNeedsDisplay();
            repaints_.erase(node);
        });
    }
}

// Has to clear each place where the tree keeps a bare pointer to a node. A new list of nodes needs
// its line here too.
void ViewTree::forget(ViewNode& node) {
    takeRebuild(node);
    std::erase(followers_, &node);
    animating_.erase(&node);
    repaints_.erase(&node);
    pointer_.forget(node);
    focus_.forget(node);
    elements_.reset();
}

bool ViewTree::tracksDamage() const {
    return host_ && host_->isVisible();
}

// Edges at 10.2 and 20.7 become 10 and 21, then 9 and 22.
void ViewTree::addDamage(const QRectF& hostRect) {
    // One more pixel for antialiasing and for snapping.
    if (tracksDamage() && !hostRect.isEmpty())
        host_->update(hostRect.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ViewTree::damageAll() {
    if (tracksDamage())
        host_->update();
}

} // namespace kestrelon::ui
