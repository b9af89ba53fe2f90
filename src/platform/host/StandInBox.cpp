#include "platform/host/StandInBox.h"

#include "platform/host/ReplaceWidget.h"
#include "platform/host/Views.h"

#include <QBoxLayout>

namespace kestrelon {

StandInBox* StandInBox::enclose(QWidget* view) {
    if (!view || !isArranged(view))
        return nullptr;
    auto* box = new StandInBox(view);
    if (!encloseWidget(view, box, box->column())) {
        removeFromSuperview(box);
        delete box;
        return nullptr;
    }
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
    if (QWidget* view = std::exchange(held_, nullptr); view && view->parentWidget() == this)
        releaseWidget(this, view);
    else
        removeFromSuperview(this);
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
