#pragma once

#include "platform/Subscription.h"

#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QBoxLayout;

namespace kestrelon {

// Stacks: box layouts, nested ones too.

struct StackSlot {
    QBoxLayout* stack = nullptr;
    // Counts spacers and nested layouts, as QBoxLayout::insertWidget() does.
    int index = 0;
};

// Where a stack arranges the view; nothing when it is placed by hand or by another kind of layout.
std::optional<StackSlot> stackSlot(const QWidget* view);

// The nearest column around the view: a vertical stack that arranges it, or the row that holds it, or, when the row
// is all that a widget holds, that widget. `neighbour` is the column's widget or nested layout on the way to the view.
// Nothing when anything else than rows lies on the way.
struct ColumnSlot {
    QBoxLayout* column = nullptr;
    QObject* neighbour = nullptr;
};
std::optional<ColumnSlot> columnAround(const QWidget* view);

// The index of a widget or nested layout among the stack's items; -1 when it is none of them.
int indexIn(const QBoxLayout* stack, const QObject* neighbour);

bool isVertical(const QBoxLayout* stack);

// The stack that arranges the view's own content, or null.
QBoxLayout* asStack(const QWidget* view);

// A page that a stack of pages, a tab widget or a wizard shows one at a time, and knows by itself.
bool isStackedPage(const QWidget* view);

// The widgets of the stack in order, with those of its nested layouts.
QWidgetList arrangedSubviews(const QLayout* stack);

// What a view that goes before or after `view` stands beside, and on which side: the view itself, unless its holder has
// no room beside it. A main window's tool bar above or below the centre has room on the centre's side, in the centre's
// place, and on its other side only where a column arranges the main window.
struct Beside {
    QWidget* view = nullptr;
    bool isAfter = false;
};
Beside besideView(QWidget* view, bool isAfter);

// Whether the view makes every child widget an item of its own, as a splitter makes it a pane.
bool adoptsSubviews(const QWidget* view);

// Qt's layouts learn of a change one level at a time, by requests that they post. This works through those of the
// view and of its ancestors up to its window, the innermost first, so that their frames are now those that the user
// will see. Not inside a layout's own event.
void layOutAncestors(QWidget* view);

// Scroll views.

// The view itself if it scrolls, then the scroll views around it from the inside out.
QList<QAbstractScrollArea*> enclosingScrollViews(QWidget* view);

// The part of a scroll view's window in which `view` can show: the viewport for its content, all of it for its own
// scroll bars and headers.
QRect visibleRectInWindow(const QAbstractScrollArea* scrollView, const QWidget* view);

// Whether the scroll view can bring the view into sight: its content holds the view, and it scrolls to a widget.
bool canScrollToShow(const QAbstractScrollArea* scrollView, const QWidget* view);
// Scrolls until the view shows with the margin around it, or as much of it as fits.
void scrollToShow(QAbstractScrollArea* scrollView, QWidget* view, int margin);

// Called for every change of either scroll position.
Subscription observeContentOffset(QAbstractScrollArea* scrollView, const std::function<void()>& onChange);

// Bars.

enum class BarKind { none, navigationBar, toolbar, tabBar };

BarKind barKind(const QWidget* view);

// Whether a navigation bar paints no background. Qt has no bar appearance, so this reads the palette's brush.
bool isBarTransparent(const QWidget* bar);

// The widgets that the host has put into the corners of a navigation bar.
QWidgetList customViews(const QWidget* bar);

} // namespace kestrelon
