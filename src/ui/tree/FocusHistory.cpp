#include "ui/tree/FocusHistory.h"

#include "ui/HostingView.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace kestrelon::ui {

namespace {

// For each window, the last of the host's widgets to have had the focus, then those of ours that have had it since.
QList<QPointer<QWidget>>& history() {
    static auto& widgets = *new QList<QPointer<QWidget>>;
    return widgets;
}

QWidget* hostingViewAround(QWidget* widget) {
    while (widget && !qobject_cast<HostingView*>(widget))
        widget = widget->isWindow() ? nullptr : widget->parentWidget();
    return widget;
}

void record(QWidget* focused) {
    if (!focused)
        return;
    QWidget* view = hostingViewAround(focused);
    history().removeIf([&](const QPointer<QWidget>& earlier) {
        return !earlier || earlier == focused || (view ? earlier == view : earlier->window() == focused->window());
    });
    // The view stands in for an editor that it replaces.
    if (view && view != focused)
        history().append(view);
    history().append(focused);
}

// A widget that announces its destruction is still visible, but has already left the focus chain.
bool canFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && widget.nextInFocusChain();
}

QWidget* latest(const std::function<bool(const QWidget*)>& matches) {
    const auto found = std::find_if(history().rbegin(), history().rend(),
                                    [&](const QWidget* widget) { return widget && matches(widget); });
    return found == history().rend() ? nullptr : found->data();
}

bool isOurs(const QWidget* widget) {
    return hostingViewAround(const_cast<QWidget*>(widget)) != nullptr;
}

bool takesTabFocus(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && canFocus(widget) && !isOurs(&widget);
}

// Where the host's Tab order goes on from `from`, or begins without it.
QWidget* nextHostWidget(QWidget& window, QWidget* from) {
    QWidget* start = from && from->window() == &window ? from : &window;
    for (QWidget* widget = start->nextInFocusChain(); widget && widget != start; widget = widget->nextInFocusChain())
        if (widget->window() == &window && takesTabFocus(*widget))
            return widget;
    return nullptr;
}

// The widget that lent the focus, if it can take it back; else the one after it.
QWidget* lender(QWidget& window) {
    if (QWidget* widget =
            latest([&](const QWidget* widget) { return widget->window() == &window && canFocus(*widget); }))
        return widget;
    return nextHostWidget(window, latest([&](const QWidget* widget) { return widget->window() == &window; }));
}

} // namespace

void rememberFocus(const QWidget& window) {
    static QPointer<QApplication> watched;
    if (std::exchange(watched, qApp) != qApp)
        QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* focused) { record(focused); });
    // Qt tells of no change in a window that is not active.
    record(window.focusWidget());
}

void giveFocusBack(const QWidget& view) {
    QWidget* window = view.window();
    record(window->focusWidget());
    QWidget* last = latest([&](const QWidget* widget) { return widget->window() == window; });
    if (!view.isAncestorOf(last))
        return;
    history().removeIf([&](const QPointer<QWidget>& widget) { return widget && view.isAncestorOf(widget); });
    if (QWidget* widget =
            latest([&](const QWidget* widget) { return widget->window() == window && canFocus(*widget); }))
        return widget->setFocus(Qt::OtherFocusReason);
    last->clearFocus();
    // The widget that lent the focus may be hidden only until the host has its place back, which takes it up again.
    QTimer::singleShot(0, window, [window = QPointer(window)] {
        if (window && !window->focusWidget())
            if (QWidget* widget = lender(*window))
                widget->setFocus(Qt::OtherFocusReason);
    });
}

bool giveFocusToHost(QWidget& window) {
    record(window.focusWidget());
    const auto isHostsIn = [&](const QWidget* widget) { return widget->window() == &window && !isOurs(widget); };
    QWidget* widget = latest([&](const QWidget* widget) { return isHostsIn(widget) && canFocus(*widget); });
    if (!widget)
        widget = nextHostWidget(window, latest(isHostsIn));
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
    return widget != nullptr;
}

} // namespace kestrelon::ui
