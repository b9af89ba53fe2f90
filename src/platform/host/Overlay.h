#pragma once

class QObject;
class QWidget;

namespace kestrelon {

// Marks a widget as drawn over the host rather than part of it: it is no subview of its parent, so it is absent from
// lookups, view paths, hit tests, screenshots and hooks; its parent hears nothing of it; and clicks that it ignores do
// not go on to the host. Mark it before giving it a parent. PassThroughView does this for everything added to it.
void markAsOverlay(QWidget* widget);
void unmarkAsOverlay(QWidget* widget);
bool isMarkedAsOverlay(const QObject* object);

// Whether the view is marked, or lies inside a widget that is.
bool isInOverlay(const QWidget* view);

} // namespace kestrelon
