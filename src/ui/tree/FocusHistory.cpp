#include "ui/tree/FocusHistory.h"

#include "platform/MainQueue.h"
#include "ui/HostingView.h"

#include <QApplication>
#include <QPointer>

#include <map>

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

using Candidates = std::function<bool(const QWidget*)>;

// Where the focus goes when it leaves one of ours: to the latest of the candidates in the window to have had it, if
// that one can take it back, or else, where `mayPass`, to the host's widget that follows it in the window's Tab order.
QWidget* heir(QWidget& window, const Candidates& isCandidate, bool mayPass = true) {
    const auto isCandidateIn = [&](const QWidget* widget) {
        return widget->window() == &window && isCandidate(widget);
    };
    if (QWidget* widget = latest([&](const QWidget* widget) { return isCandidateIn(widget) && canFocus(*widget); }))
        return widget;
    return mayPass ? nextHostWidget(window, latest(isCandidateIn)) : nullptr;
}

bool anyWidget(const QWidget*) {
    return true;
}

bool isHosts(const QWidget* widget) {
    return !isOurs(widget);
}

// The latest return of the focus in each window. A later one takes the place of one that has not run yet.
std::map<const QWidget*, Subscription>& pendingReturns() {
    static auto& returns = *new std::map<const QWidget*, Subscription>;
    return returns;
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
    if (QWidget* widget = heir(*window, anyWidget, false))
        return widget->setFocus(Qt::OtherFocusReason);
    last->clearFocus();
    // The widget that lent the focus may be hidden only until the host has its place back, which takes it up again.
    pendingReturns()[window] = MainQueue::after(0s, [window = QPointer(window)] {
        if (window && !window->focusWidget())
            if (QWidget* widget = heir(*window, anyWidget))
                widget->setFocus(Qt::OtherFocusReason);
    });
}

bool giveFocusToHost(QWidget& window) {
    record(window.focusWidget());
    QWidget* widget = heir(window, isHosts);
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
    return widget != nullptr;
}

} // namespace kestrelon::ui
