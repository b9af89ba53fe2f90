/*
 * Makes a card and its margins a single item for the host's layout. The card's geometry comes from
 * CardLayout::frameIn at the wrapper's present width, and is set again after a new layout, a
 * resize or a change of direction.
 */
#include "presentation/cards/CardWrapperView.h"

#include "platform/host/Views.h"

#include <QEvent>

namespace kestrelon {

CardWrapperView::CardWrapperView(QWidget* card, const CardLayout& layout) : card_(card), layout_(layout) {
    setTag(this, nudgeContainerTag);
    // Or a host's style sheet for all widgets would fill the margins.
    setAttribute(Qt::WA_NoSystemBackground);
    removeFromSuperview(this);
    resize(card->size().grownBy(layout.margin));
    addSubview(this, card);
    setHidden(card->isHidden());
    card->installEventFilter(this);
    setCardLayout(layout);
}

void CardWrapperView::setCardLayout(const CardLayout& layout) {
    layout_ = layout;
    setFixedHeight(layout.outerHeight());
    placeCard();
}

QSize CardWrapperView::sizeHint() const {
    const int width = layout_.fixedWidth.value_or(card_ ? card_->sizeHint().width() : 0);
    return QSize(width, layout_.height()).grownBy(layout_.margin);
}

void CardWrapperView::resizeEvent(QResizeEvent*) {
    placeCard();
}

void CardWrapperView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        placeCard();
    QWidget::changeEvent(event);
}

bool CardWrapperView::eventFilter(QObject* watched, QEvent* event) {
    // These two events tell of the card's own visibility, not of an ancestor's, so hiding the
    // wrapper does not come back here as a hidden card. A card that has moved to another parent no
    // longer counts.
    if (watched->parent() == this && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        setHidden(event->type() == QEvent::HideToParent);
    // The card must still get the event itself.
    return false;
}

void CardWrapperView::placeCard() {
    // The card may have been deleted or moved elsewhere while the wrapper still awaits its
    // deletion.
    if (card_ && card_->parentWidget() == this)
        card_->setGeometry(layout_.frameIn(width(), layoutDirection()));
}

} // namespace kestrelon
