#include "platform/host/ScreenReader.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"

#include <QAccessibleWidget>

#include <list>

namespace kestrelon {
namespace {

constexpr auto isHiddenProperty = "_kestrelon_accessibilityElementsHidden";
// True from the moment that the window's accessible object is deleted until someone asks for a new one.
constexpr auto isUnreadProperty = "_kestrelon_accessibilityUnread";

// Takes the place of the window's own accessible object, with only the overlay's widgets for children.
class OverlayOnlyWindow final : public QAccessibleWidget {
public:
    explicit OverlayOnlyWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(overlayWidgets().size()); }

    QAccessibleInterface* child(int index) const override {
        return QAccessible::queryAccessibleInterface(overlayWidgets().value(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(overlayWidgets().indexOf(child->object())) : -1;
    }

private:
    QObjectList overlayWidgets() const {
        QObjectList widgets = widget()->children();
        widgets.removeIf(
            [](QObject* child) { return !isMarkedAsOverlay(child) || qobject_cast<PassThroughView*>(child); });
        return widgets;
    }
};

// Qt asks here first whenever it needs an accessible object. Null leaves the making to Qt.
QAccessibleInterface* makeAccessible(const QString&, QObject* object) {
    if (object->property(isUnreadProperty).toBool())
        object->setProperty(isUnreadProperty, false);
    return object->property(isHiddenProperty).toBool() ? new OverlayOnlyWindow(static_cast<QWidget*>(object)) : nullptr;
}

using Listener = std::function<void(QAccessible::Event, QWidget*)>;

std::list<Listener>& listeners() {
    static auto& all = *new std::list<Listener>;
    return all;
}

void post(QWidget* view, QAccessible::Event type) {
    for (const Listener& listener : std::list(listeners()))
        listener(type, view);
    QAccessibleEvent event(view, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void postScreenChanged(QWidget* view) {
    if (view)
        post(view, QAccessible::Alert);
}

void postAppearance(QWidget* view, const QString& text) {
    if (!view)
        return;
    view->setAccessibleName(text);
    post(view, QAccessible::ObjectShow);
}

Subscription listenToScreenReaderEvents(std::function<void(QAccessible::Event, QWidget*)> listener) {
    listeners().push_back(std::move(listener));
    return Subscription([listener = std::prev(listeners().end())] { listeners().erase(listener); });
}

bool accessibilityElementsHidden(const QWidget* window) {
    return window && window->property(isHiddenProperty).toBool();
}

// Qt keeps a little memory for each accessible object that a window ever had, so none is made that nobody reads.
void setAccessibilityElementsHidden(QWidget* window, bool isHidden) {
    if (!window || accessibilityElementsHidden(window) == isHidden)
        return;
    if (!window->property(isUnreadProperty).toBool())
        if (QAccessibleInterface* current = QAccessible::queryAccessibleInterface(window))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::installFactory(makeAccessible);
    window->setProperty(isUnreadProperty, true);
    window->setProperty(isHiddenProperty, isHidden);
    if (QAccessible::isActive())
        post(window, QAccessible::ObjectReorder);
}

} // namespace kestrelon
