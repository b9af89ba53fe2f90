#pragma once

#include "platform/Subscription.h"
#include "ui/ViewNode.h"
#include "ui/tree/FocusChain.h"
#include "ui/tree/PointerRouter.h"
#include "ui/tree/RootNode.h"

#include <map>
#include <unordered_set>

namespace kestrelon::ui {

// The animation of the `withAnimation` call that is running.
std::optional<Animation> ambientAnimation();

// The nodes of one hosting view, and the work that is pending on them. A change goes through three steps: bodies
// are rebuilt, the tree is laid out, and only then are the views' callbacks delivered, so that none of them ever
// sees a tree that is half updated.
class ViewTree : public std::enable_shared_from_this<ViewTree> {
public:
    explicit ViewTree(HostingView& host);
    ~ViewTree();

    // The host is being destroyed: ends every node.
    void detach();

    HostingView* host() const { return host_; }
    // Null once detached.
    RootNode* root() const { return root_.get(); }
    PointerRouter& pointer() { return pointer_; }
    FocusChain& focus() { return focus_; }

    QSizeF sizeThatFits(const Proposal& proposal);
    // Rebuilds and lays out. Delivers no callback.
    void refresh();
    // Refreshes and delivers callbacks until the tree is at rest. May destroy the host.
    void flush();
    void paint(QPainter& painter, const QRectF& damage);
    // Valid until the next change.
    const AccessibilityElements& elements();

    // What nodes ask for

    void scheduleRebuild(ViewNode& node);
    // Takes the node off the list of pending rebuilds, and returns the animation that was asked for.
    std::optional<Animation> takeRebuild(const ViewNode& node);
    void scheduleLayout();
    void scheduleGeometryUpdate();
    void post(Callback action);
    void followGeometry(ViewNode& node);
    void startAnimating(ViewNode& node);
    void repaintAfter(ViewNode& node, double seconds);
    void forget(ViewNode& node);

    // False while the host is hidden: showing it paints everything.
    bool tracksDamage() const;
    void addDamage(const QRectF& hostRect);
    void damageAll();

    bool hasLaidOut() const { return hasLaidOut_; }

    std::optional<Animation> changeAnimation; // Of the rebuild under way.
    std::optional<Animation> layoutAnimation; // Of the next layout.
    QRectF paintArea;                         // The damage, in the coordinates of the node being painted.

private:
    struct Rebuild {
        int depth;
        ViewNode* node;
        std::optional<Animation> animation;
    };

    void scheduleFlush();
    void rebuildPending();
    void layOut();
    void updateGeometry();
    void reportIdealSize();
    void deliverCallbacks();
    void advanceAnimations();

    HostingView* host_;
    PointerRouter pointer_{*this};
    FocusChain focus_{*this};
    std::vector<Rebuild> rebuilds_;
    std::vector<Callback> callbacks_;
    std::vector<ViewNode*> followers_;
    std::unordered_set<ViewNode*> animating_;
    std::map<ViewNode*, Subscription> repaints_;
    Subscription nextFrame_;
    std::optional<AccessibilityElements> elements_;
    std::optional<QSizeF> idealSize_;
    QRect laidOutIn_;
    bool needsLayout_ = true;
    bool needsGeometryUpdate_ = false;
    bool needsIdealSize_ = false;
    bool hasLaidOut_ = false;
    bool isFlushScheduled_ = false;
    bool isUpdating_ = false;
    std::unique_ptr<RootNode> root_;
};

} // namespace kestrelon::ui
