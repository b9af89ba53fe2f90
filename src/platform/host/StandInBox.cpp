#include "platform/host/StandInBox.h"

#include "platform/host/ChildOrder.h"
#include "platform/host/ReplaceWidget.h"
#include "platform/host/Views.h"

#include <QBoxLayout>

namespace kestrelon {

StandInBox* StandInBox::enclose(QWidget* view) {
    if (!view || !isArranged(view))
        return nullptr;
    auto* box = new StandInBox(view);
    // A view's place among its siblings is a part of its path, so the box takes it while it holds the view.
    const ChildOrder::Place place = ChildOrder::placeOf(view);
    if (!encloseWidget(view, box, box->column())) {
        removeFromSuperview(box);
        delete box;
        return nullptr;
    }
    ChildOrder::setPlace(box, place);
    box->held_ = view;
    return box;
}

StandInBox::StandInBox(QWidget* view) : QWidget(view->parentWidget()) {
    // Until it has the place, for no holder may show it before.
    hide();
    setTag(this, nudgeContainerTag);
    setSizePolicy(view->sizePolicy());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    // Room that the views do not take stays below them, as it would below the view alone.
    column->setAlignment(Qt::AlignTop);
}

StandInBox::~StandInBox() = default;

void StandInBox::release() {
    QWidget* view = std::exchange(held_, nullptr);
    if (!view || view->parentWidget() != this)
        return removeFromSuperview(this);
    const QWidget* place = parentWidget();
    const ChildOrder::Place placeInOrder = ChildOrder::placeOf(this);
    releaseWidget(this, view);
    if (place && view->parentWidget() == place)
        ChildOrder::setPlace(view, placeInOrder);
}

QBoxLayout* StandInBox::column() const {
    return static_cast<QBoxLayout*>(layout());
}

// A view that a card replaces is hidden, but the place keeps the size that it needs.
QSize StandInBox::sizeHint() const {
    const QSize own = QWidget::sizeHint();
    return held_ && held_->isHidden() ? own.expandedTo({held_->sizeHint().width(), 0}) : own;
}

QSize StandInBox::minimumSizeHint() const {
    const QSize own = QWidget::minimumSizeHint();
    return held_ && held_->isHidden() ? own.expandedTo({held_->minimumSizeHint().width(), 0}) : own;
}

StandInBox* standInBoxOf(const QWidget* view) {
    auto* box = view ? qobject_cast<StandInBox*>(view->parentWidget()) : nullptr;
    return box && box->heldView() == view ? box : nullptr;
}

} // namespace kestrelon
