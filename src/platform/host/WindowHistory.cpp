#include "platform/host/WindowHistory.h"

#include <QApplication>

namespace kestrelon {
namespace {

// A floating dock or toolbar stops being a window when it is put back.
QWidgetList windowsAmong(const QList<QPointer<QWidget>>& widgets) {
    QWidgetList windows;
    for (QWidget* widget : widgets)
        if (widget && widget->isWindow())
            windows.append(widget);
    return windows;
}

} // namespace

void WindowHistory::adoptVisibleWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            noteShown(window);
    noteActivated(QApplication::activeWindow());
}

void WindowHistory::noteShown(QWidget* window) {
    if (contains(window) || window->windowType() == Qt::ToolTip || window->testAttribute(Qt::WA_DontShowOnScreen))
        return;
    for (auto* list : {&byFirstShowing_, &byActivation_}) {
        list->removeAll(nullptr);
        list->append(window);
    }
}

void WindowHistory::noteActivated(QWidget* window) {
    if (window && byActivation_.removeOne(window))
        byActivation_.prepend(window);
}

QWidgetList WindowHistory::inOrderOfShowing() const {
    return windowsAmong(byFirstShowing_);
}

QWidgetList WindowHistory::visibleByActivation() const {
    QWidgetList windows = windowsAmong(byActivation_);
    windows.removeIf(std::not_fn(&QWidget::isVisible));
    return windows;
}

} // namespace kestrelon
