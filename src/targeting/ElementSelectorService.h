#pragma once

#include <QString>
#include <QWidgetList>

#include <optional>

class QWidget;

namespace kestrelon {

class ViewController;

// A selector names a host view, by identifier or by view path. A path is the type names from the window down, each
// but the first with its position among all of its parent's subviews: "QMainWindow > QWidget[1] > QPushButton[0]".
// Whatever precedes a "|" is ignored. Main thread only.
namespace ElementSelectorService {

// Null when no view answers to the selector. The path must be that of a visible view in the active window, or in a
// modal dialog over it; it is then followed from `window`, if one is given.
QWidget* viewForPath(const QString& selector, QWidget* window = nullptr);

// The subviews that paths count: the SDK's views in the host's layouts are left out, and a box of ours stands for the
// view it holds, so that a path stays the same while a card is shown.
QWidgetList pathSubviews(const QWidget* view);

// The path of a subview, given its parent's.
QString childPath(const QString& parentPath, const QWidget* child, qsizetype position);

// Whether the selector's path is the view's own, whether or not the view shows now.
bool isPathOf(const QString& selector, const QWidget* view);

// Shown, not transparent, not empty, and at least partly inside its window. Its ancestors are not asked.
bool isViewVisible(const QWidget* view);

bool isClickable(const QWidget* view);
std::optional<QString> textContent(const QWidget* view);

// The nearest controller around the view.
ViewController* owningViewController(const QWidget* view);

} // namespace ElementSelectorService
} // namespace kestrelon
