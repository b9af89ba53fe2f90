#pragma once

#include "presentation/cards/CardLayout.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// Stands in a host's stack for a card that has margins, a fixed width or an alignment, and hides along with it.
class CardWrapperView final : public QWidget {
public:
    // Starts detached, with the card as its child.
    CardWrapperView(QWidget* card, const CardLayout& layout);

    void setCardLayout(const CardLayout& layout);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCard();

    QPointer<QWidget> card_;
    CardLayout layout_;
};

} // namespace kestrelon
