#pragma once

#include "debug/DebugStatus.h"
#include "ui/View.h"

// The rows that the debug pages are built from. They show their texts as given.
namespace kestrelon {

// A small white card with a symbol and a label, at the leading edge of a row of its own.
struct ActionButton {
    Callback action;
    QString icon;
    QString text;

    View body(const Environment& env) const;
};

enum class CollapsibleRowTapBehavior {
    rowTap,   // The whole header is a button.
    buttonTap // Only the chevron is.
};

// A header that shows or hides the content below it.
struct CollapsibleRow {
    QString title;
    View content;
    std::optional<DebugStatus> status = {};
    CollapsibleRowTapBehavior tapBehavior = CollapsibleRowTapBehavior::rowTap;
    bool isExpanded = false; // At first; from then on the row keeps it.

    View body(const Environment& env) const;
};

// A white row of a card, with `value` at its trailing edge. Both views inherit the title's font and colour.
View DebugTitledRow(const View& title, const View& value);

// A fact on one line, with a button that copies the value.
struct InfoRow {
    QString title;
    QString value;
    bool isHighlighted = false;

    View body(const Environment& env) const;
};

// A fact in small print, for the content of a collapsible row.
struct DebugLabeledValueRow {
    QString title;
    QString value;
    std::optional<int> valueLineLimit = {};

    View body(const Environment& env) const;
};

} // namespace kestrelon
