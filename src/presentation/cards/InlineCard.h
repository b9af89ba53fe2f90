#pragma once

#include "model/FormFactor.h"
#include "platform/Subscription.h"
#include "platform/host/Containers.h"
#include "presentation/cards/CardLayout.h"
#include "presentation/cards/HiddenHostViews.h"
#include "presentation/cards/ScrolledIntoView.h"

#include <QSizeF>

#include <functional>

class QBoxLayout;

namespace kestrelon {

class CardWrapperView;
class GrownWindow;
class KeptShares;
class StandInBox;

// A card's place among the host's own widgets. Destroying it detaches the card's view, which it does not own, and
// leaves the host's widgets, their order, their visibility and their window's size as they were.
//
// Whatever arranges the target, the card joins it there: a stack directly, and anything else (a grid cell, a form
// row, a main window's centre, a splitter, a scroll view, a page, a dock) through a box of ours that takes the
// target's place and holds the target and the card. A target that its holder knows by itself and hands out to the host
// (a page, a main window's centre, a dock's or a scroll view's content, a pane) takes the card into its own column if
// it has one. A card beside a main window's tool bar joins the centre's place. Only a target that nothing arranges, or
// whose container cannot make room for all of the card (a status bar of fixed height), gets the card laid over it,
// inside the window, where it shows whole.
class InlineCard {
public:
    // The size of the card's content at a width, which the card's view takes.
    using Measure = std::function<QSizeF(int width)>;

    // The host may delete the view, along with a parent, at any time.
    InlineCard(QWidget* cardView, const CardFormFactor& card, Measure measure);
    ~InlineCard();
    Q_DISABLE_COPY_MOVE(InlineCard)

    // Puts the card beside or in place of the target, keeping the view's hidden flag, measured at the width that its
    // place gives it. Every move of the target leads here again, so a call that has nothing to change must touch no
    // widget. Not inside an event of the host's: it lays out the card's ancestors.
    void place(QWidget* target);

    // The target that the card stands beside or has hidden to take its place, while both live in one window.
    QWidget* heldTarget() const;

private:
    void placeAtHeight(double contentHeight);
    // A view holds one card, the newest, just as a stack does.
    bool mayTake(const QWidget* view);
    void insertCardBesideTarget();
    void replaceTargetWithCard();
    // Whether the card has joined the host's layout on that side of the view, rather than being laid over it.
    bool placeBeside(QWidget* view, CardPosition side);
    // Whether all of the card would show in `stack`, whose widget is `place` or which a box of ours would make in the
    // place of `place`.
    bool hasRoom(const QWidget* place, const QBoxLayout* stack) const;

    // The box that holds the view, made if need be; null when nothing arranges the view.
    QBoxLayout* enclosingStack(QWidget* view);
    // The column of a view that its holder knows by itself, into which the card goes at the start or the end.
    static QBoxLayout* ownColumn(QWidget* view);
    // `neighbour` is the widget that the card goes before or after; without one it goes first or last by its side.
    bool insertCardIntoStack(QBoxLayout* stack, QObject* neighbour);
    bool insertCardIntoStack(QBoxLayout* stack, QObject* neighbour, CardPosition side);
    bool claim(QBoxLayout* stack);
    QBoxLayout* boxColumn() const;
    QWidget* stackItem();
    // Before the card enters the container: what the card may change around it, to be given back when it goes.
    void noteWindow(QWidget* container);

    std::optional<ColumnSlot> columnAroundPlacedByHand() const;
    QRect overlayFrameInWindow() const;
    // False, for the card is not in the host's layout.
    bool overlayCard();
    // Laid over in the place of the target, which it hides.
    void overlayInPlace();
    void enter(QWidget* container);

    void removeCardContainer();

    const QPointer<QWidget> view_;
    const CardPosition position_;
    CardLayout layout_;
    const Measure measure_;
    QPointer<QWidget> target_;

    // At most one of these holds the card.
    QPointer<QBoxLayout> stack_;
    QPointer<QWidget> container_;

    QPointer<StandInBox> box_;
    QPointer<CardWrapperView> wrapper_;
    HiddenHostViews hiddenViews_;
    std::unique_ptr<GrownWindow> grownWindow_;
    std::unique_ptr<KeptShares> keptShares_;
    bool wasDisplaced_ = false;

    ScrolledIntoView scrolled_;

    Subscription containerFrame_;
    Subscription nextPlacement_;
};

} // namespace kestrelon
