#pragma once

#include <QWidget>

#include <optional>

// The view tree is the host's own widgets. Like everything in this folder: main thread only, and a widget that is kept
// beyond the current call belongs in a QPointer, since the host may delete it at any moment.
namespace kestrelon {

// Carried by every view that the SDK puts into the host's layouts.
inline constexpr int nudgeContainerTag = 1001;

// The class name without its namespace.
QLatin1String typeName(const QObject* view);

// The object name; an empty one is none.
std::optional<QString> accessibilityIdentifier(const QWidget* view);

// A tool bar's button, which the tool bar makes for an action, has no object name of its own: it goes by the object
// name of the action that it shows. Empty for a view that shows no action.
QString actionName(const QWidget* view);

// Whether a child object counts as a subview: a widget that is neither a window nor part of the overlay.
bool isSubview(const QObject* child);

// In the order in which they came to the view, which restacking leaves alone (see ChildOrder). The overlay is never
// among them; PassThroughView lists its own.
QWidgetList subviews(const QWidget* view);
// The same, back to front, for what paints or takes clicks.
QWidgetList stackedSubviews(const QWidget* view);

// The parent widget. Null for a window and for a detached view; the PassThroughView for a view added to one.
QWidget* superview(const QWidget* view);

// The top-level widget that shows the view, which for the overlay is the host's window. Null for a detached view.
QWidget* windowOf(const QWidget* view);

// True for the ancestor itself too. Never crosses into another window.
bool isDescendant(const QWidget* view, const QWidget* ancestor);

// Takes the view out of its layout, parent or PassThroughView, and keeps its hidden flag. The caller owns it then.
// Unlike a parentless widget, a detached view does not turn into a window when it is shown.
void removeFromSuperview(QWidget* view);
// Takes the view off the screen now and deletes it later. That is safe inside the view's own callback, and while the
// host works through a list of its window's children to delete them all.
void discard(QWidget* view);

// Makes the view the frontmost child of an ordinary widget. Unlike setParent() it keeps the view's hidden flag.
void addSubview(QWidget* parent, QWidget* view);

// The view's bounds in the coordinates of its window, or of any other widget.
QRect frameInWindow(const QWidget* view);
QRect frameIn(const QWidget* view, const QWidget* other);

// The host's view that a click at this point of `root` would reach: never the overlay, nor a hidden, disabled or
// mouse-transparent view. Null outside `root`.
QWidget* hitTest(QWidget* root, QPoint point);

// The view that takes the clicks which Qt delivers to this widget: a scroll view stands for its viewport, and the
// parent for a disabled child.
QWidget* responderFor(QWidget* widget);

// An opacity effect, or a window's opacity. A view at alpha 0 takes no clicks.
double alpha(const QWidget* view);
void setAlpha(QWidget* view, double alpha);

// Off lets clicks through the view and everything in it.
bool isUserInteractionEnabled(const QWidget* view);
void setUserInteractionEnabled(QWidget* view, bool isEnabled);

// The dynamic properties "tag" and "cornerRadius", 0 when unset. A host may set the latter to round a pin's cut-out.
int tag(const QWidget* view);
void setTag(QWidget* view, int tag);
double cornerRadius(const QWidget* view);
void setCornerRadius(QWidget* view, double radius);

} // namespace kestrelon
