/*
 * Shapes what a view tells assistive technology by editing the list of elements that nodes append
 * when described. A modifier's node lets the views inside add theirs first, then merges them, puts
 * a group before them or edits the first one, while a hidden view adds nothing. The free functions
 * at the end merge a part of such a list into one element or turn its labels into a spoken text.
 */
#include "ui/modifiers/Modifier.h"
#include "ui/tree/ViewTree.h"

namespace kestrelon {

namespace {

// What one modifier says; the rest is absent.
struct Description {
    std::optional<QString> label = {};
    std::optional<QString> value = {};
    std::optional<QString> identifier = {};
    std::optional<AccessibilityRole> role = {};
    // Absent leaves the element's state alone, whereas false states that it is not checked.
    std::optional<bool> isChecked = {};
    bool combines = false;
};

class AccessibilityNode final : public ui::BehaviourNode<Description> {
    void describe(AccessibilityElements& elements) override {
        // Elements before this index were added by views described earlier and must stay as they
        // are.
        const size_t first = elements.size();
        ViewNode::describe(elements);
        if (props().combines)
            combineElements(elements, first, element(AccessibilityRole::text));
        else if (!hasSubject(elements, first))
            elements.insert(elements.begin() + static_cast<ptrdiff_t>(first), element(AccessibilityRole::group));
        // There is an element here even if the views inside added none: combining leaves one at
        // this index, and without a subject a group is inserted.
        apply(elements[first]);
    }

    // Whether the first element inside is the one to describe: the only one, or a group made just inside.
    bool hasSubject(const AccessibilityElements& elements, size_t first) const {
        // An identifier that is already there is not overwritten by an outer one; the outer one
        // gets a group of its own.
        if (elements.size() == first || (props().identifier && !elements[first].identifier.isEmpty()))
            return false;
        // Follows single children down to the node that the first element belongs to. A label and
        // then a value set around two texts thus share one group, but around the bare stack the
        // walk ends at its two children and a group is made.
        const ViewNode* node = this;
        while (node != elements[first].node && node->children().size() == 1)
            node = node->children().front().get();
        return elements.size() == first + 1 || node == elements[first].node;
    }

    void apply(AccessibilityElement& subject) {
        // Only an absent label keeps the element's own; an empty one that was given replaces it.
        subject.label = props().label.value_or(subject.label);
        subject.value = props().value.value_or(subject.value);
        subject.identifier = props().identifier.value_or(subject.identifier);
        subject.role = props().role.value_or(subject.role);
        if (props().isChecked)
            subject.isChecked = props().isChecked;
        subject.frame = mapToHost(frame());
        // Taking over the element lets activation reach `activate` below. A subject that can take
        // the focus itself keeps its node.
        if (isFocusable() && !subject.node->isFocusable())
            subject.node = this;
    }

    // A view with a tap gesture that calls itself a button gets the keyboard like one.
    bool isFocusable() const override { return props().role == AccessibilityRole::button && isEnabled(); }

    void activate() override {
        // Scrolled first, because the tap goes to the middle of the part that is visible, not of
        // the whole frame.
        scrollIntoView(frame());
        tree().pointer().tapAt(visiblePart(frame()).center());
    }
};

class VisibilityNode final : public ui::BehaviourNode<bool> {
    void describe(AccessibilityElements& elements) override {
        if (const bool isHidden = props(); !isHidden)
            ViewNode::describe(elements);
    }
};

} // namespace

// Focusable parts stay elements of their own after the merged one, so they can still be operated.
// Texts "Wifi" and "On" beside a button become "Wifi, On", followed by the button. Without an
// identifier of its own, the whole takes the first one found among the merged parts.
void combineElements(AccessibilityElements& elements, size_t first, AccessibilityElement whole) {
    QStringList labels;
    AccessibilityElements controls;
    for (size_t index = first; index < elements.size(); ++index) {
        AccessibilityElement& part = elements[index];
        if (part.node->isFocusable()) {
            controls.push_back(std::move(part));
            continue;
        }
        if (!part.label.isEmpty())
            labels << part.label;
        if (whole.identifier.isEmpty())
            whole.identifier = part.identifier;
    }
    whole.label = labels.join(QStringLiteral(", "));
    elements.resize(first);
    elements.push_back(std::move(whole));
    elements.insert(elements.end(), controls.begin(), controls.end());
}

QString joinedAsSentences(const QStringList& texts) {
    static const QString endings = QStringLiteral(".!?:;\u2026\u3002\uFF01\uFF1F");
    QString joined;
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        // "Done", "Next?" and "Go" give "Done. Next? Go": a full stop is added only where the text
        // so far lacks an ending, and none after the last.
        if (!joined.isEmpty())
            joined += endings.contains(joined.back()) ? QStringLiteral(" ") : QStringLiteral(". ");
        joined += trimmed;
    }
    return joined;
}

QString spokenSummary(const AccessibilityElements& elements) {
    QStringList texts;
    QStringList labels;
    for (const AccessibilityElement& element : elements) {
        if (element.label.isEmpty())
            continue;
        labels << element.label;
        if (element.role == AccessibilityRole::text)
            texts << element.label;
    }
    // Labels of other roles are spoken only when no text has one.
    return joinedAsSentences(texts.isEmpty() ? labels : texts);
}

View View::accessibilityLabel(const QString& label) const {
    return ui::modified<AccessibilityNode>(*this, {.label = label});
}

View View::accessibilityValue(const QString& value) const {
    return ui::modified<AccessibilityNode>(*this, {.value = value});
}

View View::accessibilityIdentifier(const QString& identifier) const {
    return ui::modified<AccessibilityNode>(*this, {.identifier = identifier});
}

View View::accessibilityRole(AccessibilityRole role) const {
    return ui::modified<AccessibilityNode>(*this, {.role = role});
}

View View::accessibilityChecked(bool isChecked) const {
    return ui::modified<AccessibilityNode>(*this, {.isChecked = isChecked});
}

View View::accessibilityHidden(bool isHidden) const {
    return ui::modified<VisibilityNode>(*this, isHidden);
}

View View::accessibilityCombined() const {
    return ui::modified<AccessibilityNode>(*this, {.combines = true});
}

} // namespace kestrelon
