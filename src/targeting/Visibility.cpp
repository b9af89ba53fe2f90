#include "targeting/Visibility.h"

#include "platform/host/Containers.h"
#include "platform/host/Scenes.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "targeting/Obstructions.h"

#include <kestrelon/KestrelonLogger.h>

#include <QAbstractScrollArea>

namespace kestrelon {
namespace {

bool isBasicallyVisible(const QWidget* view) {
    for (; view; view = superview(view))
        if (view->isHidden() || alpha(view) == 0)
            return false;
    return true;
}

bool isVisibleInScrollContainers(const QWidget* view) {
    return std::ranges::all_of(enclosingScrollViews(superview(view)), [&](const QAbstractScrollArea* scrollView) {
        return visibleRectInWindow(scrollView, view).intersects(frameInWindow(view));
    });
}

// Every widget clips its children, so what is left of the view is what all of its ancestors really show.
bool isNotClippedByParents(const QWidget* view) {
    QRect shown = frameInWindow(view);
    for (const QWidget* parent = superview(view); parent; parent = superview(parent))
        shown &= frameInWindow(parent);
    return !shown.isEmpty();
}

// Whether the nearest container of that kind shows the page that the view is on. The container's own furniture, such
// as a wizard's buttons, is on no page.
bool isOnShownPage(const QWidget* view, ViewController::Kind kind) {
    for (const ViewController* page = owningViewController(view); page; page = page->parentController())
        if (const ViewController* container = page->parentController(); container && container->kind() == kind)
            return container->shownChild() == page;
    return true;
}

bool isOnActiveTab(const QWidget* view) {
    return isOnShownPage(view, ViewController::Kind::tabs) && isOnShownPage(view, ViewController::Kind::pages);
}

bool passes(const char* check, bool result) {
    if (!result)
        logger()->debug(QString("%1 check failed").arg(check));
    return result;
}

bool isWithinSight(const QWidget* view) {
    return passes("isBasicallyVisible", view && isBasicallyVisible(view)) &&
           passes("hasValidSize", !view->size().isEmpty()) && passes("findActiveWindow", windowOf(view)) &&
           passes("isWithinScreenBounds", frameInWindow(view).intersects(view->window()->rect())) &&
           passes("isVisibleInScrollContainers", isVisibleInScrollContainers(view)) &&
           passes("isNotClippedByParents", isNotClippedByParents(view)) && passes("isOnActiveTab", isOnActiveTab(view));
}

// Whether the user can see the view. An ordinary sibling does not hide it.
bool isVisuallyVisible(QWidget* view, bool debugHighlight) {
    logger()->debug(QString("Starting check for isVisuallyVisible"));
    if (!isWithinSight(view))
        return false;
    if (isObscuredByPresentedViewController(view, debugHighlight))
        logger()->debug(QString("isObscuredByPresentedViewController check failed -- continuing anyway"));
    return passes("isViewCoveredByOtherElements", !isViewCoveredByOtherElements(view)) &&
           passes("isCoveredByOverlappingWindow", !isCoveredByOverlappingWindow(view));
}

} // namespace

bool isOnScreen(QWidget* view, bool debugHighlight) {
    return isVisuallyVisible(view, debugHighlight) && passes("isInUnblockedWindow", !isBlockedByModal(windowOf(view)));
}

} // namespace kestrelon
