#include "platform/host/Overlay.h"

#include <QVariant>
#include <QWidget>

namespace kestrelon {
namespace {

constexpr auto overlayProperty = "_kestrelon_overlay";

void setMarked(QWidget* widget, bool isMarked) {
    // A splitter would adopt any child that it hears of.
    widget->setAttribute(Qt::WA_NoChildEventsForParent, isMarked);
    widget->setAttribute(Qt::WA_NoMousePropagation, isMarked);
    widget->setProperty(overlayProperty, isMarked ? QVariant(true) : QVariant());
}

} // namespace

void markAsOverlay(QWidget* widget) {
    setMarked(widget, true);
}

void unmarkAsOverlay(QWidget* widget) {
    setMarked(widget, false);
}

bool isMarkedAsOverlay(const QObject* object) {
    // Tree walks ask this of every widget; the attribute spares nearly all of them the property lookup.
    return object->isWidgetType() &&
           static_cast<const QWidget*>(object)->testAttribute(Qt::WA_NoChildEventsForParent) &&
           object->property(overlayProperty).isValid();
}

bool isInOverlay(const QWidget* view) {
    for (; view; view = view->parentWidget())
        if (isMarkedAsOverlay(view))
            return true;
    return false;
}

} // namespace kestrelon
