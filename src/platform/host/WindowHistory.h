#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// The top-level widgets that the host has shown. Qt's own list of them costs a walk over every widget, and knows no
// order.
class WindowHistory {
public:
    // For those that were there before the hooks.
    void adoptVisibleWindows();

    // Tooltips and windows that never reach the screen are left out.
    void noteShown(QWidget* window);
    void noteActivated(QWidget* window);

    bool contains(const QWidget* window) const { return byFirstShowing_.contains(window); }
    QWidgetList inOrderOfShowing() const;
    // The most recently active first.
    QWidgetList visibleByActivation() const;

private:
    QList<QPointer<QWidget>> byFirstShowing_;
    QList<QPointer<QWidget>> byActivation_;
};

} // namespace kestrelon
