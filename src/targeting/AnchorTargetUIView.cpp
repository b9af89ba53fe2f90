/*
 * Sets the marker up to paint no system background and take no input, leaving only its place and
 * identifier.
 */
#include "targeting/AnchorTargetUIView.h"

#include "platform/host/Views.h"

namespace kestrelon {

AnchorTargetUIView::AnchorTargetUIView(QString identifier, QWidget* parent)
    : QWidget(parent), identifier_(std::move(identifier)) {
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_NoSystemBackground);
    setUserInteractionEnabled(this, false);
}

} // namespace kestrelon
