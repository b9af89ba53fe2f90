/*
 * Answers three separate questions about what hides a view: a presented controller, a bar or
 * another window. Presented controllers are followed along their chain, bars are found by hit
 * tests and by comparing frames, and other windows are tested only at sample points. Each search
 * ends at the first obstacle that counts, logs it and returns true. The view must be in a window,
 * since its coordinates are mapped through it.
 */
#include "targeting/Obstructions.h"

#include "platform/host/Containers.h"
#include "platform/host/Scenes.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "targeting/Highlight.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

// The centre, then the corners one point in.
std::array<QPoint, 5> visibilitySamplePoints(const QWidget* view) {
    // The points are in the view's own coordinates. A 100 by 40 view gives (50, 20), (1, 1), (99,
    // 1), (1, 39) and (99, 39).
    const int right = view->width() - 1;
    const int bottom = view->height() - 1;
    return {{{view->width() / 2, view->height() / 2}, {1, 1}, {right, 1}, {1, bottom}, {right, bottom}}};
}

QString identifierForLog(const QWidget* view) {
    return accessibilityIdentifier(view).value_or("unknown");
}

bool obscures(const ViewController& presented, const QWidget* view) {
    // Any style but a sheet counts as hiding everything beneath it. A sheet counts only where it
    // overlaps the view and is not fully transparent.
    if (presented.presentationStyle() != ViewController::PresentationStyle::sheet)
        return true;
    return alpha(presented.view()) != 0 && frameIn(presented.view(), view).intersects(view->rect());
}

ViewController* findObscuringPresentedController(const ViewController* root, const QWidget* view) {
    ViewController* presented = root ? root->presentedViewController() : nullptr;
    // A sheet that leaves the view free is passed over, and the controller it presents in turn is
    // asked next. The result is null once the chain ends.
    return !presented || obscures(*presented, view) ? presented : findObscuringPresentedController(presented, view);
}

bool isTransparentNavigationBar(const QWidget* bar) {
    return barKind(bar) == BarKind::navigationBar && isBarTransparent(bar);
}

// The nearest bar decides, be it the view itself or one around it.
bool isInOpaqueBar(const QWidget* view) {
    while (view && barKind(view) == BarKind::none)
        view = superview(view);
    // The loop ends with null when no bar is found on the way up, and the answer is then false.
    return view && !isTransparentNavigationBar(view);
}

bool isInNavigationItem(const QWidget* view) {
    const ViewController* owner = owningViewController(view);
    // The item views are those of the view's nearest controller, so items of a controller further
    // out are not considered.
    const auto holdsView = [&](const QWidget* item) { return isDescendant(view, item); };
    return owner && std::ranges::any_of(owner->navigationItemViews(), holdsView);
}

bool isBarHitAtSamplePoint(const QWidget* view) {
    for (const QPoint point : visibilitySamplePoints(view)) {
        const QWidget* hit = hitTest(view->window(), view->mapTo(view->window(), point));
        // Hits on the view's own subviews and on ordinary widgets are passed over, and the next
        // point is tried. Only an opaque bar settles the answer.
        if (!hit || isDescendant(hit, view) || !isInOpaqueBar(hit))
            continue;
        logger()->debug(
            QString("View is covered by system UI element: %1 at point (%2, %3) with identifier '%4'")
                .arg(typeName(hit), QString::number(point.x()), QString::number(point.y()), identifierForLog(hit)));
        return true;
    }
    return false;
}

QWidgetList collectSystemBars(const ViewController* controller) {
    // A hidden controller is left out together with all of its children, whose bars cannot show
    // either.
    if (!controller || !controller->view() || controller->view()->isHidden())
        return {};
    // A controller's own bars come before those of its children. The order matters, because
    // isCoveredBySystemBar() lets the first overlapping bar decide.
    QWidgetList bars = controller->bars();
    for (const ViewController* child : controller->childControllers())
        bars += collectSystemBars(child);
    return bars;
}

// The first bar that overlaps the view decides. A tab widget is not covered by its own tab bar.
bool isCoveredBySystemBar(const QWidget* window, const QWidget* view) {
    for (const QWidget* bar : collectSystemBars(viewControllerOf(window))) {
        if (isDescendant(bar, view) || !frameInWindow(bar).intersects(frameInWindow(view)))
            continue;
        if (isTransparentNavigationBar(bar))
            return false;
        const QString cover = barKind(bar) == BarKind::navigationBar ? QString("non-transparent navigation bar")
                                                                     : "system bar: " + typeName(bar);
        logger()->debug(QString("View is covered by %1 with identifier '%2'").arg(cover, identifierForLog(bar)));
        return true;
    }
    return false;
}

// A modal dialog is a window to Qt, but here it is a presented controller, which never hides a target.
bool canCover(const QWidget* other, const QWidget* window) {
    // A window that is even slightly transparent does not count, while one on the same level does.
    return other != window && !other->isHidden() && alpha(other) == 1 && windowLevel(other) >= windowLevel(window) &&
           !viewControllerOf(other)->presentingViewController();
}

} // namespace

// Dialogs are presented over whole windows, so the search starts at the view's window whichever page owns the view.
bool isObscuredByPresentedViewController(const QWidget* view, bool debugHighlight) {
    // The result is the first controller in the chain that hides the view, not necessarily the
    // topmost one.
    const ViewController* modal = findObscuringPresentedController(viewControllerOf(view->window()), view);
    if (!modal)
        return false;
    logger()->debug(QString("modal in view hierarchy obscures this view; self=%1, obscuredBy=%2")
                        .arg(QDebug::toString(view), QDebug::toString(modal->view())));
    if (debugHighlight)
        highlightView(modal->view());
    return true;
}

bool isViewCoveredByOtherElements(const QWidget* view) {
    // A view that belongs to a bar overlaps that bar by nature and would otherwise be reported as
    // covered by it.
    if (isInOpaqueBar(view) || isInNavigationItem(view))
        return false;
    // The hit test looks at five points only; the frame comparison also finds a bar that overlaps
    // the view between them.
    return isBarHitAtSamplePoint(view) || isCoveredBySystemBar(view->window(), view);
}

bool isCoveredByOverlappingWindow(const QWidget* view) {
    for (QWidget* other : windowsOf(sceneOf(view))) {
        // Sample points are relative to the view, so its position in the other window is added:
        // for a view at (20, 30) there, point (1, 1) is tested at (21, 31).
        const auto isHit = [&](QPoint point) { return hitTest(other, frameIn(view, other).topLeft() + point); };
        // One hit is enough. The window is checked first, so no hit tests are spent on windows
        // that cannot cover anything.
        if (canCover(other, view->window()) && std::ranges::any_of(visibilitySamplePoints(view), isHit)) {
            logger()->debug("View covered by overlapping window: " + typeName(other));
            return true;
        }
    }
    return false;
}

} // namespace kestrelon
