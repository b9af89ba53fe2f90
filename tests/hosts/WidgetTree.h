#pragma once

#include <QStringList>

// Every widget of every top-level window, as the host could list them: class, object name, geometry, visibility and
// parent (by its place in the tree).
namespace kestrelon::test {

struct WidgetTree {
    // One line per widget, its place in the tree first.
    QStringList lines;

    // While the SDK lives its overlay is a layer inside the host's windows, which may be left out; once the SDK is
    // released nothing of it may be left.
    enum class Overlay { leftOut, listed };
    static WidgetTree ofTheHost(Overlay overlay);

    // Empty when both are the same; else the lines that only one of them has, each marked "-" (only in this one) or
    // "+" (only in `later`), at most `limit` of them.
    QStringList differencesTo(const WidgetTree& later, qsizetype limit = 40) const;
};

} // namespace kestrelon::test
