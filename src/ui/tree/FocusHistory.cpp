#include "ui/tree/FocusHistory.h"

#include "ui/HostingView.h"

#include <QApplication>
#include <QPointer>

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

} // namespace

void rememberFocus(const QWidget& window) {
    static QPointer<QApplication> watched;
    if (std::exchange(watched, qApp) != qApp)
        QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* focused) { record(focused); });
    // Qt tells of no change in a window that is not active.
    record(window.focusWidget());
}

void giveFocusBack(const QWidget& view) {
    const QWidget* window = view.window();
    record(window->focusWidget());
    QWidget* last = latest([&](const QWidget* widget) { return widget->window() == window; });
    if (!view.isAncestorOf(last))
        return;
    history().removeIf([&](const QPointer<QWidget>& widget) { return view.isAncestorOf(widget); });
    if (QWidget* lender =
            latest([&](const QWidget* widget) { return widget->window() == window && canFocus(*widget); }))
        lender->setFocus(Qt::OtherFocusReason);
    else
        last->clearFocus();
}

} // namespace kestrelon::ui
