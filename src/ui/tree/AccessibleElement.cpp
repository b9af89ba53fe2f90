/*
 * Answers a screen reader's questions about one painted element and carries out its actions.
 * Almost every answer starts in element(), which looks the key up in the tree's present list. The
 * key is a node and a count among that node's elements, made by keyOf and resolved by indexOf.
 * Once the host or the element has gone, element() returns one without a node, which state()
 * reports as invalid and doAction ignores.
 */
#include "ui/tree/AccessibleElement.h"

#include "ui/tree/ViewTree.h"

#include <algorithm>
#include <array>

namespace kestrelon::ui {

// Counts the elements of the same node before this one: in a list with nodes A, B, A, index 2
// gives {A, 1}. The index must be within the list.
ElementKey keyOf(const AccessibilityElements& elements, int index) {
    ViewNode* node = elements[index].node;
    const auto earlier =
        std::ranges::count(elements.begin(), elements.begin() + index, node, &AccessibilityElement::node);
    return {node, static_cast<int>(earlier)};
}

int indexOf(const AccessibilityElements& elements, ElementKey key) {
    for (size_t index = 0; index < elements.size(); ++index) {
        // The count goes down only at elements of the right node, since && stops before it at
        // others: {A, 1} in A, B, A passes index 0, skips B and matches at 2.
        if (elements[index].node == key.first && key.second-- == 0)
            return static_cast<int>(index);
    }
    return -1;
}

QWindow* AccessibleElement::window() const {
    return host_ ? host_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleElement::parent() const {
    return QAccessible::queryAccessibleInterface(host_);
}

QString AccessibleElement::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return element().label;
    // Screen readers ask a button for no value, but they do read its description.
    case QAccessible::Description:
    case QAccessible::Value:
        return element().value;
    default:
        return {};
    }
}

QRect AccessibleElement::rect() const {
    // Frames are in the host's coordinates, screen readers want those of the screen.
    return host_ ? element().frame.toRect().translated(host_->mapToGlobal(QPoint())) : QRect();
}

QAccessible::Role AccessibleElement::role() const {
    // Indexed by the value of AccessibilityRole, so the order here must follow that enum. A role
    // beyond the end makes at() throw.
    constexpr std::array roles{QAccessible::Grouping,    QAccessible::StaticText,   QAccessible::Graphic,
                               QAccessible::Button,      QAccessible::Link,         QAccessible::CheckBox,
                               QAccessible::RadioButton, QAccessible::EditableText, QAccessible::ProgressBar,
                               QAccessible::Dialog};
    return roles.at(static_cast<size_t>(element().role));
}

QAccessible::State AccessibleElement::state() const {
    const AccessibilityElement current = element();
    QAccessible::State state;
    state.invalid = !current.node;
    // Past this point host_ is set, because element() finds a node only through it.
    if (!current.node)
        return state;
    state.invisible = !host_->isVisible();
    state.offscreen = current.node->visiblePart(current.node->frame()).isEmpty();
    state.disabled = !current.isEnabled;
    state.focusable = current.node->isFocusable();
    state.focused = current.node == host_->tree().focus().focused();
    state.checkable = current.isChecked.has_value();
    state.checked = current.isChecked.value_or(false);
    return state;
}

void* AccessibleElement::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleElement::actionNames() const {
    // A focusable element can be pressed and focused; a link that takes no focus can only be
    // pressed.
    if (state().focusable)
        return {pressAction(), setFocusAction()};
    return element().role == AccessibilityRole::link ? QStringList{pressAction()} : QStringList();
}

void AccessibleElement::doAction(const QString& name) {
    const AccessibilityElement current = element();
    // Checked anew, since the element may have changed after the reader asked for the names.
    if (!current.node || !actionNames().contains(name) || !current.node->receivesInput())
        return;
    // Keeps the tree alive until the action is over, whatever the action sets off.
    const auto tree = host_->tree().shared_from_this();
    // A link without focus is pressed by a tap at its center, converted to its node's coordinates.
    if (name == setFocusAction())
        tree->focus().focus(*current.node);
    else if (current.node->isFocusable())
        current.node->activate();
    else
        current.node->tap(current.node->mapFromHost(current.frame.center()));
}

AccessibilityElement AccessibleElement::element() const {
    if (!host_)
        return {};
    const AccessibilityElements& elements = host_->tree().elements();
    const int index = indexOf(elements, key_);
    return index < 0 ? AccessibilityElement() : elements[index];
}

} // namespace kestrelon::ui
