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
    layer->addSubview(this, PassThroughView::Sizing::fillsLayer);
    connect(&presenter, &QObject::destroyed, this, &ModalView::takeDown);
    if (!hostWindow)
        return;
    layer->attachTo(hostWindow, OverlayLevel::sheet);
    trapFocus();
    postScreenChanged(this);
}

void ModalView::takeDown() {
    hide();
    deleteLater();
    if (layer_)
        std::exchange(layer_, nullptr)->deleteLater();
}

} // namespace kestrelon
