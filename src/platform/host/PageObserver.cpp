#include "platform/host/PageObserver.h"

#include "platform/MainQueue.h"
#include "platform/host/HostViewController.h"
#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Views.h"

#include <QDockWidget>
#include <QEvent>

namespace kestrelon {
namespace {

bool isHostingRoot(const QWidget* view) {
    const ViewController* controller = viewControllerOf(view);
    return controller && controller->isHostingController();
}

// The search stops at a controller of ours: what happens inside a card is not the host's doing.
QWidget* enclosingHostingRoot(QWidget* view) {
    while (view && !isHostingRoot(view))
        view = ViewController::of(view) ? nullptr : superview(view);
    return view;
}

QList<QRect> subviewFrames(const QWidget* view) {
    QList<QRect> frames;
    for (const QWidget* subview : subviews(view))
        frames.append(subview->geometry());
    return frames;
}

} // namespace

void PageObserver::handle(QWidget* view, const QEvent& event) {
    switch (event.type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Spontaneous ones come from minimising and restoring.
        if (!event.spontaneous())
            noteAppearance(view, event.type() == QEvent::Show ? events_.viewControllerDidAppear
                                                              : events_.viewControllerDidDisappear);
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (!view->isWindow() && view->parentWidget()->isVisible())
            noteLayout(view->parentWidget(), changed_);
        break;
    case QEvent::ZOrderChange:
        // A dock's tab switch hides nothing: Qt moves the docks of the other tabs out of the window and lowers them,
        // and moves the chosen one back. Their widgets stay visible all along.
        if (qobject_cast<QDockWidget*>(view) && !view->isWindow())
            noteLayout(view->parentWidget(), changed_);
        break;
    case QEvent::Resize:
        noteLayout(view, laidOut_);
        break;
    case QEvent::LayoutRequest:
        noteLayoutRequest(view);
        break;
    default:
        break;
    }
}

void PageObserver::noteAppearance(const QWidget* view, const Signal<const QString&>& signal) {
    if (signal.hasObservers() && HostViewController::isScreen(view) && !isInOverlay(view))
        MainQueue::post([&signal, name = QString(typeName(view))] { signal.notify(name); });
}

// The overlay's widgets are children of the window, so Qt lays the window out again whenever one of them is shown or
// changes its size hint. Reporting that would reposition the nudges, and so feed itself.
void PageObserver::noteLayoutRequest(QWidget* view) {
    if (!view->isWindow() || PassThroughView::attachedTo(view).isEmpty())
        return noteLayout(view, laidOut_);
    MainQueue::post([this, window = QPointer(view), before = subviewFrames(view)] {
        if (window && subviewFrames(window) != before)
            noteLayout(window, laidOut_);
    });
}

void PageObserver::noteLayout(QWidget* view, Views& pending) {
    if (!events_.hostingRootDidLayout.hasObservers() || (!pending.isEmpty() && pending.constLast() == view))
        return;
    if (laidOut_.isEmpty() && changed_.isEmpty())
        MainQueue::post([this] { reportLayouts(); });
    pending.append(view);
}

void PageObserver::reportLayouts() {
    Views roots;
    const auto add = [&](QWidget* root) {
        if (root && root->isVisible() && !isInOverlay(root) && !roots.contains(root))
            roots.append(root);
    };
    for (QWidget* view : std::exchange(laidOut_, {}))
        add(view && isHostingRoot(view) ? view : nullptr);
    for (QWidget* view : std::exchange(changed_, {}))
        add(isInOverlay(view) ? nullptr : enclosingHostingRoot(view));
    for (const auto& root : std::as_const(roots))
        if (root)
            events_.hostingRootDidLayout.notify(root);
}

} // namespace kestrelon
