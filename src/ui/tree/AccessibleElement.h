#pragma once

#include "ui/HostingView.h"

#include <QAccessible>
#include <QPointer>

namespace kestrelon::ui {

// Finds an element again after a rebuild: its node, and which of that node's elements it is.
using ElementKey = std::pair<const ViewNode*, int>;

ElementKey keyOf(const AccessibilityElements& elements, int index);
// -1 when the element has gone.
int indexOf(const AccessibilityElements& elements, ElementKey key);

// One painted element as a screen reader sees it. It looks its element up for every question, so it is never stale.
class AccessibleElement final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleElement(HostingView& host, ElementKey key) : host_(&host), key_(std::move(key)) {}

    bool isValid() const override { return element().node != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // One without a node once it has gone.
    AccessibilityElement element() const;

    QPointer<HostingView> host_;
    ElementKey key_;
};

} // namespace kestrelon::ui
