/*
 * Shows the painted contents of hosting views to screen readers. Qt calls the installed factory,
 * which makes an AccessibleHost that reads its children from the tree's present elements. child()
 * creates an AccessibleElement at the first request and keeps its id in ids_, until synchronize()
 * finds that the element has gone. The announce functions tell Qt about a new focus or a changed
 * list of children, and do nothing while accessibility is inactive.
 */
#include "ui/tree/AccessibleHost.h"

#include "ui/HostingView.h"
#include "ui/tree/AccessibleElement.h"
#include "ui/tree/ViewTree.h"

#include <QAccessibleWidget>

#include <map>

namespace kestrelon::ui {

namespace {

// Presents the elements as one flat list of children, in reading order.
class AccessibleHost final : public QAccessibleWidget {
public:
    explicit AccessibleHost(HostingView& host) : QAccessibleWidget(&host, QAccessible::Pane) {}

    // Qt holds the registered interfaces by their ids, so they would outlive this object if they
    // were not deleted here.
    ~AccessibleHost() override {
        for (const auto& [key, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return qtRole(host() ? host()->accessibleRole : ScreenReaderRole::pane); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && host() && host()->spokenName)
            if (const QString name = host()->spokenName(); !name.isEmpty())
                return name;
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return static_cast<int>(elements().size()); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // An element with a widget is presented by the widget's own interface, which is not kept
        // in ids_.
        if (QWidget* widget = elements()[index].widget)
            return QAccessible::queryAccessibleInterface(widget);
        const ElementKey key = keyOf(elements(), index);
        // A new key gets an id of 0, which stands for not registered yet. Later calls return the
        // same interface, and indexOfChild relies on that when it compares pointers.
        QAccessible::Id& id = ids_[key];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new AccessibleElement(*host(), key));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* wanted) const override {
        return lastChild([wanted](const QAccessibleInterface* candidate) { return candidate == wanted; });
    }

    // Where elements overlap, the last in the list wins. With no match the index is -1, for which
    // child() returns null.
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(
            lastChild([x, y](const QAccessibleInterface* candidate) { return candidate->rect().contains(x, y); }));
    }

    QAccessibleInterface* focusChild() const override {
        return child(lastChild([](const QAccessibleInterface* candidate) { return candidate->state().focused; }));
    }

    // A node can have several elements; its first one stands for it.
    QAccessibleInterface* childFor(const ViewNode& node) const { return child(indexOf(elements(), {&node, 0})); }

    // Drops the interfaces of elements that have gone. Returns whether the list of children is another one now.
    bool synchronize() {
        // The nodes in the keys may be destroyed by now, so their pointers are only compared,
        // never followed.
        std::erase_if(ids_, [this](const auto& entry) {
            const bool hasGone = indexOf(elements(), entry.first) < 0;
            if (hasGone)
                QAccessible::deleteAccessibleInterface(entry.second);
            return hasGone;
        });
        std::vector<const ViewNode*> nodes;
        for (const AccessibilityElement& element : elements())
            nodes.push_back(element.node);
        // Compares the old list with the new one, in order: A, B turning into B, A counts as a
        // change, a new label alone does not. `nodes` is copied, not moved, because it is still
        // needed for the comparison.
        return std::exchange(announced_, nodes) != nodes;
    }

private:
    // Null once the widget has gone, so callers check it or go through elements(), which is empty
    // then.
    HostingView* host() const { return qobject_cast<HostingView*>(object()); }

    const AccessibilityElements& elements() const {
        static const AccessibilityElements none;
        return host() ? host()->tree().elements() : none;
    }

    template <class Predicate>
    int lastChild(const Predicate& matches) const {
        int index = childCount() - 1;
        while (index >= 0 && !matches(child(index)))
            --index;
        return index;
    }

    mutable std::map<ElementKey, QAccessible::Id> ids_;
    std::vector<const ViewNode*> announced_;
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    // Qt tries the names of an object's base classes as well, so subclasses of HostingView arrive
    // here too, and the cast below holds for them.
    if (className != QLatin1String(HostingView::staticMetaObject.className()))
        return nullptr;
    return new AccessibleHost(*static_cast<HostingView*>(object));
}

AccessibleHost* listenedTo(HostingView& host) {
    // Asks first whether anyone listens, so that no interface is created for nothing.
    return QAccessible::isActive() ? dynamic_cast<AccessibleHost*>(QAccessible::queryAccessibleInterface(&host))
                                   : nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(makeInterface);
}

void announceFocus(HostingView& host, const ViewNode& node) {
    const AccessibleHost* accessible = listenedTo(host);
    if (QAccessibleInterface* child = accessible ? accessible->childFor(node) : nullptr) {
        QAccessibleEvent event(child, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void announceContentChange(HostingView& host) {
    AccessibleHost* accessible = listenedTo(host);
    // Synchronizes before the event goes out, so that a reader that responds by asking for the
    // children meets none that has gone.
    if (accessible && accessible->synchronize()) {
        QAccessibleEvent event(&host, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace kestrelon::ui
