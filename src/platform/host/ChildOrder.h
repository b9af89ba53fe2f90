#pragma once

#include <QWidgetList>

namespace kestrelon {

// An order of a widget's children that stays while the user works. QObject::children() keeps them in the order in which
// they came, but raise(), lower(), stackUnder() and a dock's tab switch move widgets within it. This order is the
// stacking order up to the window's first showing, since Qt too restacks while a window is built (a main window raises
// its centre when docks are tabbed), and stays once the window has shown; a child that comes later goes last. As it
// follows from nothing but the order of the host's own calls, the same app gives the same order in its next run. Main
// thread only.
namespace ChildOrder {

// Numbers the children of every widget there is in their present order, which is all that can be known of them. The
// application's event filter calls it once, and then tells of each child that comes or goes, of the restacking in
// windows that have not shown yet, and of each window's first showing.
void start();
void noteAdded(const QObject* parent, const QObject* child);
void noteRemoved(const QObject* parent, const QObject* child);
void noteRestacked(const QWidget* parent);
void noteFirstShown(const QWidget* window);

// Children of one parent, put into the order. A child that came while nobody listened goes after those known.
void sort(QWidgetList& children);

// A place in the order, for a widget of ours that takes a host's widget's place among its siblings and hands it back.
using Place = quint64;
Place placeOf(const QWidget* child);
void setPlace(const QWidget* child, Place place);

} // namespace ChildOrder
} // namespace kestrelon
