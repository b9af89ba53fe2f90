#pragma once

#include <QWidget>

// Main thread only, like all that looks at widgets.
namespace kestrelon {

class ViewController;

// The windows of all connected scenes, hidden ones too.
QWidgetList allSceneWindows();

// The host's first visible window, which need not be its key window. Null when there is none.
QWidget* activeWindow();

// The view that stands for an identifier: the placeholder of a Flutter element, else the first match in the visible
// windows. Whether the user can see that view is not asked.
QWidget* findTargetView(const QString& identifier);

// The first view, in pre-order and from the root itself on, whose object name or anchor identifier this is.
QWidget* findView(const QString& identifier, QWidget* root);

// Follows presented controllers, central widgets and selected tabs as far as they go.
ViewController* topMostViewController(ViewController* root);

} // namespace kestrelon
