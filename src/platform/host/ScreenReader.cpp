#include "platform/host/ScreenReader.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>

#include <array>
#include <list>

namespace kestrelon {
namespace {

constexpr auto isHiddenProperty = "_kestrelon_accessibilityElementsHidden";

// A window of the host as screen readers see it. It is what Qt would make for the window, but while the host is
// hidden its children are only the overlay's widgets. It lives as long as the window, whatever is hidden and shown,
// so that a screen reader, or the host, may hold it and go on using it.
class HostWindow final : public QAccessibleWidget {
public:
    HostWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    int childCount() const override {
        return isHidden() ? int(overlayWidgets().size()) : QAccessibleWidget::childCount();
    }

    QAccessibleInterface* child(int index) const override {
        if (!isHidden())
            return QAccessibleWidget::child(index);
        return QAccessible::queryAccessibleInterface(overlayWidgets().value(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!isHidden())
            return QAccessibleWidget::indexOfChild(child);
        return child ? int(overlayWidgets().indexOf(child->object())) : -1;
    }

    // As Qt's own window does: the first child that shows there.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* found = child(index);
                found && found->isValid() && !found->state().invisible && found->rect().contains(x, y))
                return found;
        return nullptr;
    }

private:
    bool isHidden() const { return accessibilityElementsHidden(widget()); }

    QObjectList overlayWidgets() const {
        QObjectList widgets = widget()->children();
        widgets.removeIf(
            [](QObject* child) { return !isMarkedAsOverlay(child) || qobject_cast<PassThroughView*>(child); });
        return widgets;
    }
};

// The role that Qt gives a window of this class, for the classes whose windows Qt shows plainly. Any other class of
// Qt's own, a message box say, keeps what Qt makes for it.
//
// The factory is asked about every object that anything asks a screen reader's question of, objects of libraries built
// without type information among them (the web engine's), whose dynamic type the undefined-behaviour checker cannot
// read. Only Qt's own calls are made on them here, so that check is left out of these two functions.
[[gnu::no_sanitize("vptr")]] std::optional<QAccessible::Role> plainWindowRole(const QWidget& window) {
    for (const QMetaObject* meta = window.metaObject(); meta; meta = meta->superClass()) {
        if (meta == &QMainWindow::staticMetaObject)
            return QAccessible::Window;
        if (meta == &QDialog::staticMetaObject)
            return QAccessible::Dialog;
        if (meta == &QWidget::staticMetaObject)
            return QAccessible::Client;
        // Qt's classes, and only they, are named with a leading Q.
        if (meta->className()[0] == 'Q')
            return std::nullopt;
    }
    return std::nullopt;
}

// Qt asks the factories that came last first, for the object's own class and then for each class it derives from.
// Null leaves the making to the others.
[[gnu::no_sanitize("vptr")]] QAccessibleInterface* makeAccessible(const QString&, QObject* object) {
    auto* window = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    if (!window || !window->isWindow() || !(window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
        return nullptr;
    const std::optional<QAccessible::Role> role = plainWindowRole(*window);
    return role ? new HostWindow(window, *role) : nullptr;
}

// Qt installs its own factory after the application's start routines, and would then be asked before this one for a
// window of one of Qt's own classes. A widget is polished before it first shows, and a window makes its accessible
// object as it shows, so this one goes last once the first widget is polished.
class FactoryOrder final : public QObject {
public:
    FactoryOrder() : QObject(qApp) {
        QAccessible::installFactory(makeAccessible);
        qApp->installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            QAccessible::removeFactory(makeAccessible);
            QAccessible::installFactory(makeAccessible);
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

void installFactory() {
    new FactoryOrder;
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

Q_COREAPP_STARTUP_FUNCTION(installFactory)

QAccessible::Role qtRole(ScreenReaderRole role) {
    constexpr std::array roles{QAccessible::Pane, QAccessible::Dialog, QAccessible::Notification, QAccessible::Button};
    return roles.at(static_cast<size_t>(role));
}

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

// The window's accessible object stays the same one: only what it lists as its children changes.
void setAccessibilityElementsHidden(QWidget* window, bool isHidden) {
    if (!window || accessibilityElementsHidden(window) == isHidden)
        return;
    window->setProperty(isHiddenProperty, isHidden);
    if (QAccessible::isActive())
        post(window, QAccessible::ObjectReorder);
}

} // namespace kestrelon
