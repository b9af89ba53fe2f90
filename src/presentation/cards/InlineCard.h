#pragma once

#include "model/FormFactor.h"
#include "platform/Subscription.h"
#include "presentation/cards/CardLayout.h"
#include "presentation/cards/HiddenHostViews.h"

class QBoxLayout;

namespace kestrelon {

class CardWrapperView;

// A card's place among the host's own widgets. Destroying it detaches the card's view, which it does not own, and
// leaves the host's widgets, their order and their visibility as they were.
class InlineCard {
public:
    // The host may delete the view, along with a parent, at any time.
    InlineCard(QWidget* cardView, const CardFormFactor& card);
    ~InlineCard();
    Q_DISABLE_COPY_MOVE(InlineCard)

    // Puts the card beside or in place of the target, keeping the view's hidden flag. Every move of the target leads
    // here again, so a call that has nothing to change must touch no widget. The size is 0 by 0 until it is measured.
    void place(QWidget* target, QSizeF contentSize);

private:
    // Of a container that has been made taller for the card.
    struct RaisedMinimumHeight {
        int own = 0;
        int raised = 0;
    };

    void insertCardBesideTarget();
    void replaceTargetWithCard();

    // `neighbour` is the widget that the card goes before or after; without one it goes last.
    bool insertCardIntoStack(QBoxLayout* stack, QWidget* neighbour);
    bool claim(QBoxLayout* stack);
    QWidget* stackItem();

    void overlayCardInHost(QWidget* host);
    void pinCard(QWidget* container);
    int ownMinimumHeight() const;
    void enter(QWidget* container);

    void removeCardContainer();

    const QPointer<QWidget> view_;
    const CardPosition position_;
    CardLayout layout_;
    QPointer<QWidget> target_;

    // At most one of these holds the card.
    QPointer<QBoxLayout> stack_;
    QPointer<QWidget> container_;

    QPointer<CardWrapperView> wrapper_;
    HiddenHostViews hiddenViews_;
    std::optional<RaisedMinimumHeight> containerMinimumHeight_;
    bool wasDisplaced_ = false;

    Subscription containerFrame_;
    Subscription nextPlacement_;
};

} // namespace kestrelon
