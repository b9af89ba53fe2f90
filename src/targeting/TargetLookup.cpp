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

QWidget* findInTree(const QString& identifier, QWidget* view, bool (*matches)(const QWidget*, const QString&)) {
    if (matches(view, identifier))
        return view;
    for (QObject* child : view->children())
        if (isSubview(child))
            if (QWidget* found = findInTree(identifier, static_cast<QWidget*>(child), matches))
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
    // Only a name that no view carries may be that of a tool bar button's action, so that it changes what no other
    // name finds.
    for (const auto matches : {carries, showsAction})
        for (QWidget* window : allSceneWindows())
            if (QWidget* view =
                    window->isHidden() || identifier.isEmpty() ? nullptr : findInTree(identifier, window, matches))
                return view;
    return nullptr;
}

QWidget* findView(const QString& identifier, QWidget* root) {
    return identifier.isEmpty() || !root ? nullptr : findInTree(identifier, root, carries);
}

ViewController* topMostViewController(ViewController* root) {
    if (ViewController* presented = root->presentedViewController())
        return topMostViewController(presented);
    ViewController* shown = root->kind() == ViewController::Kind::pages ? nullptr : root->shownChild();
    return shown ? topMostViewController(shown) : root;
}

} // namespace kestrelon
