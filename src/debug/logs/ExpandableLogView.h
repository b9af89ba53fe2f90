#pragma once

#include "ui/View.h"

namespace kestrelon {

// A log message that shows only its first lines, with a button for the rest when there is more.
struct ExpandableLogView {
    QString message;
    int maxCollapsedLines;

    bool operator==(const ExpandableLogView&) const = default;

    View body(const Environment& env) const;
};

} // namespace kestrelon
