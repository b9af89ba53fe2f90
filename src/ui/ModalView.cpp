#include "ui/ModalView.h"

#include "platform/host/PassThroughView.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"

namespace kestrelon {

ModalView::ModalView(QWidget& presenter) {
    QWidget* hostWindow = windowOf(&presenter);
    auto* layer = new PassThroughView;
    layer_ = layer;
    setTag(this, nudgeContainerTag);
    setTrapsFocus(true);
    layer->addSubview(this, PassThroughView::Sizing::fillsLayer);
    connect(&presenter, &QObject::destroyed, this, &ModalView::takeDown);
    if (!hostWindow)
        return;
    previousFocus_ = hostWindow->focusWidget();
    layer->attachTo(hostWindow, OverlayLevel::sheet);
    setFocus(Qt::OtherFocusReason);
    postScreenChanged(this);
}

void ModalView::takeDown() {
    if (!layer_)
        return;
    if (QWidget* focus = window()->focusWidget(); isAncestorOf(focus)) {
        if (previousFocus_ && previousFocus_->isVisible())
            previousFocus_->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    hide();
    std::exchange(layer_, nullptr)->deleteLater();
}

} // namespace kestrelon
