/*
 * Finds the widget that a selector names, and builds and compares the paths that selectors
 * contain. A path such as "Window > Panel[0] > Button[2]" gives type names and child positions
 * from the top down. The positions count the list from pathSubviews(), so building and following a
 * path must both use it. viewForPath() tries a declared identifier first, then the exact path in
 * the active window's screens, then in the other visible windows, and last a looser match for
 * navigation bars.
 */
#include "targeting/ElementSelectorService.h"

#include "platform/host/Controls.h"
#include "platform/host/StandInBox.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "targeting/TargetLookup.h"

#include <kestrelon/KestrelonLogger.h>

#include <QRegularExpression>

#include <span>

namespace kestrelon::ElementSelectorService {
namespace {

using Components = std::span<const QString>;

constexpr QStringView separator = u" > ";

// What follows the first "|" that has something before and after it.
QString viewPath(const QString& selector) {
    // "abc|Window > Button[0]" loses "abc|". The lookahead keeps "abc|" whole, as nothing follows
    // its bar. Without a match the captured length is 0 and the selector stays as it is.
    static const QRegularExpression prefix(R"(^\|*[^|]+\|(?=.))", QRegularExpression::DotMatchesEverythingOption);
    return selector.mid(prefix.match(selector).capturedLength());
}

QString component(const QWidget* view, qsizetype position) {
    return typeName(view) + u'[' + QString::number(position) + u']';
}

std::optional<qint64> parseComponentIndex(QStringView component) {
    const qsizetype open = component.indexOf(u'[');
    const qsizetype close = component.indexOf(u']');
    if (open < 0 || close < open)
        return std::nullopt;
    const QStringView digits = component.sliced(open + 1, close - open - 1);
    bool isNumber = false;
    const qint64 index = digits.toLongLong(&isNumber);
    // toLongLong() accepts spaces around a number, so the comparison with the trimmed text turns
    // "[ 2 ]" away. A negative index passes: followExactPath() rejects it, and matchView() finds
    // no child for it.
    return isNumber && digits == digits.trimmed() ? std::optional(index) : std::nullopt;
}

QWidget* subviewAt(const QWidget* view, qint64 position) {
    const QWidgetList children = pathSubviews(view);
    return position < children.size() ? children[position] : nullptr;
}

// The visible view whose path is exactly this one. Following the indexes spares building the text of all others.
QWidget* followExactPath(QWidget* window, Components path) {
    QWidget* view = typeName(window) == path.front() ? window : nullptr;
    for (const QString& step : path.subspan(1)) {
        const auto position = parseComponentIndex(step);
        if (!view || !isViewVisible(view) || !position || *position < 0)
            return nullptr;
        view = subviewAt(view, *position);
        // The position alone picks the child, so its type must be checked as well: "Button[2]"
        // fails if the child at 2 is now a label.
        if (view && component(view, *position) != step)
            return nullptr;
    }
    return view && isViewVisible(view) ? view : nullptr;
}

// Depth first. A component without a usable index stands for any position.
QWidget* matchView(QWidget* view, Components path) {
    if (!view || typeName(view) != path.front().section(u'[', 0, 0) || !isViewVisible(view))
        return nullptr;
    if (path.size() == 1)
        return view;
    // With an index only that child is tried, otherwise each child in turn until one matches. An
    // index out of range yields null from value(), which the recursive call rejects.
    const auto position = parseComponentIndex(path[1]);
    const QWidgetList children = pathSubviews(view);
    for (QWidget* subview : position ? QWidgetList{children.value(*position)} : children)
        if (QWidget* match = matchView(subview, path.subspan(1)))
            return match;
    return nullptr;
}

// Through a box of ours to the host's widget that it holds, as paths count it.
QString pathOf(const QWidget* view) {
    const QWidget* parent = superview(view);
    if (const auto* box = qobject_cast<const StandInBox*>(parent); box && box->heldView() == view)
        parent = superview(box);
    return parent ? childPath(pathOf(parent), view, pathSubviews(parent).indexOf(view)) : QString(typeName(view));
}

// A navigation bar reorders its content, so a path through one stays valid while its type names still fit.
bool hasSimilarNavigationPath(QWidget* window, QString path) {
    if (!path.contains(u"UIKitNavigationBar"))
        return false;
    static const QRegularExpression index(R"(\[[0-9]+\])");
    path.remove(index);
    // A bracket that is left after the numeric indexes are gone, as in "Bar[x]", rules out the
    // looser match.
    const bool isSimilar = !path.contains(u'[') && matchView(window, path.split(separator.toString()));
    logger()->debug(QString("Navigation element - checking similar path: %1").arg(isSimilar ? "true" : "false"));
    return isSimilar;
}

} // namespace

QWidget* viewForPath(const QString& selector, QWidget* window) {
    if (QWidget* identified = findTargetView(selector))
        return identified;
    QWidget* active = activeWindow();
    if (!window && !active)
        return nullptr;

    const QString path = viewPath(selector);
    // Splitting yields at least one component even for an empty path, which the matchers rely on
    // when they read path.front().
    const QStringList components = path.split(separator.toString());
    // A hit here proves that the path still holds on screen. If the caller named a window, the
    // result is then looked up in that window and can be null despite the hit.
    for (const ViewController* screen = viewControllerOf(active); screen; screen = screen->presentedViewController())
        if (QWidget* view = followExactPath(screen->view(), components))
            return window ? matchView(window, components) : view;
    // A path captured in a floating dock or a modeless dialog starts at that window.
    for (QWidget* other : allSceneWindows())
        if (QWidget* view = other->isVisible() ? followExactPath(other, components) : nullptr)
            return window ? matchView(window, components) : view;
    if (active && hasSimilarNavigationPath(active, path))
        return matchView(window ? window : active, components);
    logger()->debug(QString("Element path is no longer valid for current screen state"));
    return nullptr;
}

QWidgetList pathSubviews(const QWidget* view) {
    QWidgetList children;
    for (QWidget* subview : subviews(view)) {
        // Nudge containers are left out so that showing one does not shift the host's positions,
        // and a box is replaced by the widget it holds. Host widget A, a container and a box
        // holding B give A at 0 and B at 1.
        if (tag(subview) != nudgeContainerTag)
            children.append(subview);
        else if (const auto* box = qobject_cast<const StandInBox*>(subview); box && box->heldView())
            children.append(box->heldView());
    }
    return children;
}

QString childPath(const QString& parentPath, const QWidget* child, qsizetype position) {
    return parentPath + separator.toString() + component(child, position);
}

bool isPathOf(const QString& selector, const QWidget* view) {
    return view && viewPath(selector) == pathOf(view);
}

// isHidden() does not tell of a hidden ancestor, so the path matchers ask this at every level. The
// window test must come before the geometry that depends on it. Partial overlap with the window is
// enough.
bool isViewVisible(const QWidget* view) {
    return !view->isHidden() && alpha(view) > 0 && !view->size().isEmpty() && windowOf(view) &&
           frameInWindow(view).intersects(view->window()->rect());
}

bool isClickable(const QWidget* view) {
    return view->isEnabled() && isUserInteractionEnabled(view) &&
           (hasGestures(view) || isControl(view) || view->hasFocus());
}

std::optional<QString> textContent(const QWidget* view) {
    return displayedText(view);
}

// The call is qualified because the plain name would find this function again and recurse without
// end.
ViewController* owningViewController(const QWidget* view) {
    return kestrelon::owningViewController(view);
}

} // namespace kestrelon::ElementSelectorService
