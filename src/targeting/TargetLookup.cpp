#include "targeting/TargetLookup.h"

#include "platform/host/Scenes.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "targeting/AnchorTargetUIView.h"
#include "targeting/FlutterPlaceholders.h"

#include <kestrelon/FlutterElementStore.h>

namespace kestrelon {
namespace {

bool carries(const QWidget* view, const QString& identifier) {
    // The class is final, so this says what a cast would, at a fraction of the cost to a search of the whole tree.
    const bool isAnchor = view->metaObject() == &AnchorTargetUIView::staticMetaObject;
    return view->objectName() == identifier ||
           (isAnchor && static_cast<const AnchorTargetUIView*>(view)->identifier() == identifier);
}

bool showsAction(const QWidget* view, const QString& identifier) {
    return view->objectName().isEmpty() && actionName(view) == identifier;
}

// The view that carries the name. Meanwhile the first tool bar button without a name of its own whose action carries
// it is kept in `byAction`, when given, for a name that no view carries: one walk of the tree serves both.
QWidget* findInTree(const QString& identifier, QWidget* view, QWidget** byAction) {
    if (carries(view, identifier))
        return view;
    if (byAction && !*byAction && showsAction(view, identifier))
        *byAction = view;
    for (QObject* child : view->children())
        if (isSubview(child))
            if (QWidget* found = findInTree(identifier, static_cast<QWidget*>(child), byAction))
                return found;
    return nullptr;
}

} // namespace

QWidgetList allSceneWindows() {
    QWidgetList windows;
    for (const QWidget* scene : connectedScenes())
        windows += windowsOf(scene);
    return windows;
}

// A connected scene's own window is visible, and is the first of its windows.
QWidget* activeWindow() {
    return connectedScenes().value(0);
}

QWidget* findTargetView(const QString& identifier) {
    if (const auto frame = FlutterElementStore::shared().find(identifier))
        if (QWidget* window = activeWindow())
            return flutterPlaceholder(identifier, *frame, window);
    if (identifier.isEmpty())
        return nullptr;
    // Only a name that no view carries may be that of a tool bar button's action, so that it changes what no other
    // name finds.
    QWidget* byAction = nullptr;
    for (QWidget* window : allSceneWindows())
        if (QWidget* view = window->isHidden() ? nullptr : findInTree(identifier, window, &byAction))
            return view;
    return byAction;
}

QWidget* findView(const QString& identifier, QWidget* root) {
    return identifier.isEmpty() || !root ? nullptr : findInTree(identifier, root, nullptr);
}

ViewController* topMostViewController(ViewController* root) {
    if (ViewController* presented = root->presentedViewController())
        return topMostViewController(presented);
    ViewController* shown = root->kind() == ViewController::Kind::pages ? nullptr : root->shownChild();
    return shown ? topMostViewController(shown) : root;
}

} // namespace kestrelon
