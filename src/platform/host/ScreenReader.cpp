#include "platform/host/ScreenReader.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"

#include <QAccessibleWidget>

namespace kestrelon {
namespace {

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

void post(QWidget* view, QAccessible::Event type) {
    QAccessibleEvent event(view, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void postScreenChanged(QWidget* view) {
    if (view)
        post(view, QAccessible::Alert);
}

bool accessibilityElementsHidden(const QWidget* window) {
    return dynamic_cast<OverlayOnlyWindow*>(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(window)));
}

void setAccessibilityElementsHidden(QWidget* window, bool isHidden) {
    if (!window || accessibilityElementsHidden(window) == isHidden)
        return;
    // Qt makes the window's own object again when it is next asked for one.
    if (QAccessibleInterface* current = QAccessible::queryAccessibleInterface(window))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    if (isHidden)
        QAccessible::registerAccessibleInterface(new OverlayOnlyWindow(window));
    post(window, QAccessible::ObjectReorder);
}

} // namespace kestrelon
