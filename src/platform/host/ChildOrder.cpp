#include "platform/host/ChildOrder.h"

#include "platform/host/HostHooks.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace kestrelon::ChildOrder {
namespace {

struct Entry {
    // The parent that the place belongs to: a child that has moved on has no place under its old parent.
    const QObject* parent;
    Place place;
};

// Keyed by address alone, so an entry may outlive its widget when a whole tree is deleted at once, as Qt then tells
// no parent of its children's going. A new widget at that address gets a new entry when it is given a parent, and the
// entries of widgets that are gone are swept out whenever the table has doubled.
struct Table {
    QHash<const QObject*, Entry> entries;
    Place next = 0;
    qsizetype sweepAt = 4096;
    // Parents restacked in a window that has not shown yet. They take their stacking order when the window first
    // shows, or when they are asked for before: once for each, since a host may raise thousands of widgets as it
    // builds.
    QHash<const QObject*, QPointer<const QWidget>> restacked;

    Place add(const QObject* parent, const QObject* child) {
        if (entries.size() >= sweepAt)
            sweep();
        entries.insert(child, {parent, ++next});
        return next;
    }

    // A child that came while nobody listened is numbered when it is first asked for.
    Place placeOf(const QObject* child) {
        const auto entry = entries.constFind(child);
        return entry != entries.cend() && entry->parent == child->parent() ? entry->place : add(child->parent(), child);
    }

    void numberInStackingOrder(const QObject* parent) {
        for (const QObject* child : parent->children())
            if (child->isWidgetType())
                add(parent, child);
    }

    void settle(const QObject* parent) {
        if (restacked.isEmpty())
            return;
        const auto found = restacked.constFind(parent);
        if (found == restacked.cend())
            return;
        if (*found)
            numberInStackingOrder(parent);
        restacked.erase(found);
    }

    void sweep() {
        const QWidgetList live = QApplication::allWidgets();
        const QSet<const QObject*> alive(live.begin(), live.end());
        entries.removeIf([&](const auto& entry) { return !alive.contains(entry.key()); });
        sweepAt = std::max<qsizetype>(4096, 2 * entries.size());
    }
};

Table& table() {
    static auto& instance = *new Table;
    return instance;
}

void numberChildrenOf(const QWidget* parent, Table& into) {
    for (const QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        into.add(parent, child);
        // A window is a root of its own, and QApplication lists it as one.
        if (!static_cast<const QWidget*>(child)->isWindow())
            numberChildrenOf(static_cast<const QWidget*>(child), into);
    }
}

} // namespace

void start() {
    Table& order = table();
    order.entries.clear();
    order.restacked.clear();
    for (const QWidget* window : QApplication::topLevelWidgets())
        numberChildrenOf(window, order);
}

void noteAdded(const QObject* parent, const QObject* child) {
    if (child->isWidgetType())
        table().add(parent, child);
}

void noteRemoved(const QObject* parent, const QObject* child) {
    Table& order = table();
    if (const auto entry = order.entries.constFind(child); entry != order.entries.cend() && entry->parent == parent)
        order.entries.erase(entry);
}

void noteRestacked(const QWidget* parent) {
    QPointer<const QWidget>& entry = table().restacked[parent];
    // A parent deleted since leaves its address to whichever widget has it now.
    if (!entry)
        entry = parent;
}

void noteFirstShown(const QWidget* window) {
    Table& order = table();
    QList<const QObject*> inWindow;
    for (const auto& [address, parent] : order.restacked.asKeyValueRange())
        if (!parent || parent->window() == window)
            inWindow.append(address);
    for (const QObject* parent : inWindow)
        order.settle(parent);
}

Place placeOf(const QWidget* child) {
    // The order is known from the moment that the filter listens.
    HostHooks::shared();
    Table& order = table();
    order.settle(child->parent());
    return order.placeOf(child);
}

void setPlace(const QWidget* child, Place place) {
    table().entries.insert(child, {child->parent(), place});
}

void sort(QWidgetList& children) {
    if (children.size() < 2)
        return;
    HostHooks::shared();
    Table& order = table();
    order.settle(children.front()->parent());
    // Places first, in the present order, so that children unknown so far keep theirs among themselves.
    QList<std::pair<Place, QWidget*>> placed;
    placed.reserve(children.size());
    for (QWidget* child : children)
        placed.append({order.placeOf(child), child});
    std::ranges::stable_sort(placed, {}, &std::pair<Place, QWidget*>::first);
    for (qsizetype index = 0; index < children.size(); ++index)
        children[index] = placed[index].second;
}

} // namespace kestrelon::ChildOrder
