/*
 * Puts a hosting view on a layer over the presenter's window and ties its life to the presenter.
 * An event filter on the presenter moves the layer along when the presenter changes windows, and
 * `takeDown` ends both view and layer.
 */
#include "ui/ModalView.h"

#include "platform/host/PassThroughView.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"

#include <QApplication>

namespace kestrelon {

ModalView::ModalView(QWidget& presenter) {
    QWidget* hostWindow = windowOf(&presenter);
    auto* layer = new PassThroughView;
    layer_ = layer;
    setTag(this, nudgeContainerTag);
    layer->addSubview(this, PassThroughView::Sizing::fillsLayer);
    connect(&presenter, &QObject::destroyed, this, &ModalView::takeDown);
    presenter.installEventFilter(this);
    if (!hostWindow)
        return;
    layer->attachTo(hostWindow, OverlayLevel::sheet);
    trapFocus();
    postScreenChanged(this);
}

bool ModalView::eventFilter(QObject* watched, QEvent* event) {
    auto* layer = static_cast<PassThroughView*>(layer_.data());
    QWidget* window = event->type() == QEvent::ParentChange ? windowOf(static_cast<QWidget*>(watched)) : nullptr;
    if (layer && window && window != windowOf(this)) {
        // Both are read before the layer moves, because a widget loses the focus when it changes
        // windows.
        const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
        QPointer<QWidget> focused = QApplication::focusWidget();
        layer->attachTo(window, OverlayLevel::sheet);
        if (hadFocus && focused)
            focused->setFocus(Qt::OtherFocusReason);
    }
    return HostingView::eventFilter(watched, event);
}

void ModalView::takeDown() {
    // Hiding comes first: the hide event is what gives the focus back.
    hide();
    deleteLater();
    // The layer may already be gone, and clearing the pointer lets a second call skip it.
    if (layer_)
        std::exchange(layer_, nullptr)->deleteLater();
}

} // namespace kestrelon
