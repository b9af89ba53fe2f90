#include "presentation/cards/InlineCard.h"

#include "platform/MainQueue.h"
#include "platform/host/ContainerRoom.h"
#include "platform/host/Containers.h"
#include "platform/host/HostEvents.h"
#include "platform/host/KeptShares.h"
#include "platform/host/ReplaceWidget.h"
#include "platform/host/StandInBox.h"
#include "platform/host/Views.h"
#include "presentation/cards/CardWrapperView.h"
#include "presentation/cards/GrownWindow.h"
#include "presentation/cards/ScrolledIntoView.h"

#include <QBoxLayout>
#include <QtMath>

namespace kestrelon {
namespace {

QList<InlineCard*>& allCards() {
    static auto& cards = *new QList<InlineCard*>;
    return cards;
}

// The vertical stack that arranges the view itself.
QBoxLayout* columnOf(const QWidget* view) {
    const auto slot = stackSlot(view);
    return slot && isVertical(slot->stack) ? slot->stack : nullptr;
}

// The one place that decides in which window a card laid over the host lives: its target's.
QWidget* overlayCardWindow(const QWidget* target) {
    return windowOf(target);
}

// Where a card that is laid over the host shows whole: beside the target, on the other side when there is no room on
// its own, and inside the window in any case. In the window's coordinates.
QRect overlayFrame(QRect card, const QRect& target, CardPosition position, const QSize& window) {
    const int height = card.height();
    const int above = target.top() - height;
    const int below = target.bottom() + 1;
    int top = target.top();
    if (position == CardPosition::before)
        top = above >= 0 || below + height > window.height() ? above : below;
    else if (position == CardPosition::after)
        top = below + height <= window.height() || above < 0 ? below : above;
    card.setWidth(std::min(card.width(), window.width()));
    card.moveTo(std::clamp(card.x(), 0, window.width() - card.width()),
                std::clamp(top, 0, std::max(0, window.height() - height)));
    return card;
}

// The innermost of the target's ancestors that shows the whole card, so that the card moves with the target and no
// parent clips it. A splitter, say, would take the card for an item of its own.
QWidget* overlayContainer(QWidget* parent, const QRect& frameInWindow) {
    const auto showsWhole = [&frameInWindow](const QWidget* container) {
        for (const QWidget* view = container; superview(view); view = superview(view))
            if (!kestrelon::frameInWindow(view).contains(frameInWindow))
                return false;
        return true;
    };
    QWidget* container = parent;
    while (superview(container) && (adoptsSubviews(container) || !showsWhole(container)))
        container = superview(container);
    return container;
}

} // namespace

InlineCard::InlineCard(QWidget* cardView, const CardFormFactor& card, Measure measure)
    : view_(cardView), position_(card.position), layout_(card), measure_(std::move(measure)) {
    allCards().append(this);
}

InlineCard::~InlineCard() {
    allCards().removeOne(this);
    removeCardContainer();
}

void InlineCard::place(QWidget* target) {
    if (!view_ || !target)
        return;
    if (std::exchange(target_, target) != target)
        removeCardContainer();
    // The host decides the width; until it has, the target's is the best guess. A card that its place gives another
    // width is measured there and placed again, and once more where a scroll bar that its new height brings or takes
    // away changes its width again.
    int width = superview(view_) ? view_->width() : target->width();
    for (int round = 0; round < 3; ++round) {
        placeAtHeight(measure_(width).height());
        if (!superview(view_) || view_->width() == width)
            break;
        width = view_->width();
    }
    // A window that Qt does not grow for the card grows here, so that the card pushes the host's widgets rather than
    // lies over them. Then the scroll views around the card show it.
    if (stack_ && grownWindow_)
        grownWindow_->fit(stack_->parentWidget());
    if (!scrolled_.isDone() && superview(view_))
        scrolled_.reveal(wrapper_ ? wrapper_.get() : view_.get());
}

void InlineCard::placeAtHeight(double contentHeight) {
    layout_.contentHeight = qCeil(contentHeight);
    view_->setFixedHeight(layout_.height());
    if (position_ == CardPosition::replace)
        replaceTargetWithCard();
    else
        insertCardBesideTarget();
    // Qt would lay the card out by the requests that it has posted; here that happens at once, so that the card has
    // its width.
    if (stack_)
        layOutAncestors(view_);
}

QWidget* InlineCard::heldTarget() const {
    return target_ && view_ && windowOf(target_) && windowOf(view_) == windowOf(target_) ? target_.get() : nullptr;
}

bool InlineCard::mayTake(const QWidget* view) {
    const StandInBox* box = standInBoxOf(view);
    if (!box || box == box_)
        return true;
    for (InlineCard* other : QList(allCards())) {
        if (other->box_ != box)
            continue;
        if (wasDisplaced_)
            return false;
        other->wasDisplaced_ = true;
        other->removeCardContainer();
    }
    return true;
}

void InlineCard::insertCardBesideTarget() {
    if (!superview(target_))
        return removeCardContainer();
    const Beside beside = besideView(target_, position_ == CardPosition::after);
    placeBeside(beside.view, beside.isAfter ? CardPosition::after : CardPosition::before);
}

// A card beside a view in a row would squeeze the row: it goes above or below the whole row. Where the host's layout
// cannot make room for all of the card, it lies over the window instead.
bool InlineCard::placeBeside(QWidget* view, CardPosition side) {
    if (!mayTake(view))
        return false;
    if (QBoxLayout* own = ownColumn(view))
        return hasRoom(view, own) ? insertCardIntoStack(own, nullptr, side) : overlayCard();
    if (const auto slot = columnAround(view)) {
        return hasRoom(slot->column->parentWidget(), slot->column)
                   ? insertCardIntoStack(slot->column, slot->neighbour, side)
                   : overlayCard();
    }
    if (isArranged(view) || (box_ && box_->heldView() == view)) {
        if (!hasRoom(view, box_ && box_->heldView() == view ? box_->column() : nullptr))
            return overlayCard();
        QBoxLayout* stack = enclosingStack(view);
        return stack ? insertCardIntoStack(stack, view, side) : overlayCard();
    }
    if (const auto slot = columnAroundPlacedByHand(); slot && hasRoom(slot->column->parentWidget(), slot->column))
        return insertCardIntoStack(slot->column, slot->neighbour, side);
    return overlayCard();
}

bool InlineCard::hasRoom(const QWidget* place, const QBoxLayout* stack) const {
    if (stack && stack == stack_)
        return true;
    const int spacing = verticalSpacing(stack, place);
    const int freed = position_ == CardPosition::replace ? target_->height() + spacing : 0;
    return makesRoom(roomLevels(place), layout_.outerHeight() + spacing - freed);
}

// A card laid over the host beside a target at the edge of its window would have to lie on the target's other side.
// Where a column arranges one of the target's ancestors, the card goes before or after that one instead, and so stays
// on its own side without covering anything of the host's.
// Once there, the card stays: the target now has room on the card's side, which it did not have without the card.
std::optional<ColumnSlot> InlineCard::columnAroundPlacedByHand() const {
    std::optional<ColumnSlot> nearest;
    for (const QWidget* view = superview(target_); view && !view->isWindow(); view = view->parentWidget()) {
        const auto slot = columnAround(view);
        if (slot && stack_ && slot->column == stack_)
            return slot;
        if (slot && !nearest)
            nearest = slot;
    }
    const QRect target = frameInWindow(target_);
    const QRect frame = overlayFrameInWindow();
    const bool fitsOnItsSide =
        position_ == CardPosition::before ? frame.bottom() < target.top() : frame.top() > target.bottom();
    return fitsOnItsSide ? std::nullopt : nearest;
}

void InlineCard::replaceTargetWithCard() {
    if (!mayTake(target_))
        return;
    // A target whose own place has no room for the card gives it up to the card beside it.
    if (const Beside beside = besideView(target_, true); beside.view != target_) {
        if (placeBeside(beside.view, beside.isAfter ? CardPosition::after : CardPosition::before))
            hiddenViews_.hide({target_});
    } else if (QBoxLayout* stack = ownColumn(target_) ? nullptr : columnOf(target_)) {
        if (!hasRoom(stack->parentWidget(), stack))
            overlayInPlace();
        else if (insertCardIntoStack(stack, target_))
            hiddenViews_.hide({target_});
    } else if (QBoxLayout* stack = asStack(target_)) {
        if (!hasRoom(target_, stack))
            overlayInPlace();
        else if (insertCardIntoStack(stack, nullptr))
            hiddenViews_.hide(arrangedSubviews(stack));
    } else if (isArranged(target_) || (box_ && box_->heldView() == target_)) {
        QBoxLayout* box = hasRoom(target_, box_ && box_->heldView() == target_ ? box_->column() : nullptr)
                              ? enclosingStack(target_)
                              : nullptr;
        if (!box)
            overlayInPlace();
        else if (insertCardIntoStack(box, target_))
            hiddenViews_.hide({target_});
    } else if (superview(target_)) {
        overlayInPlace();
    } else {
        removeCardContainer();
    }
}

// In a stack

QBoxLayout* InlineCard::ownColumn(QWidget* view) {
    QBoxLayout* column = isStackedPage(view) || isHeldByContainer(view) ? asStack(view) : nullptr;
    return column && isVertical(column) ? column : nullptr;
}

QBoxLayout* InlineCard::enclosingStack(QWidget* view) {
    if (box_ && box_->heldView() == view)
        return box_->column();
    if (!isArranged(view))
        return nullptr;
    removeCardContainer();
    noteWindow(view);
    box_ = StandInBox::enclose(view);
    return box_ ? box_->column() : nullptr;
}

bool InlineCard::insertCardIntoStack(QBoxLayout* stack, QObject* neighbour) {
    return insertCardIntoStack(stack, neighbour, position_);
}

bool InlineCard::insertCardIntoStack(QBoxLayout* stack, QObject* neighbour, CardPosition side) {
    if (stack_ != stack && !claim(stack))
        return false;
    QWidget* item = stackItem();
    const int step = side == CardPosition::after ? 1 : 0;
    const int index = stack->indexOf(item);
    const int wanted = neighbour ? indexIn(stack, neighbour) + (step ? 1 : -1) : (step ? stack->count() - 1 : 0);
    if (index >= 0 && (index == wanted || (!neighbour && position_ == CardPosition::replace)))
        return true;

    stack->removeWidget(item);
    addSubview(stack->parentWidget(), item);
    // A card that joins a column takes the column's width, and does not widen it to fit its text on one line. In a box
    // of ours the target's width is the column's, even when the card has hidden the target.
    const bool joinsColumn = isVertical(stack) && (position_ != CardPosition::replace || stack == boxColumn());
    item->setSizePolicy(joinsColumn ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    item->setMinimumWidth(layout_.minimumOuterWidth());
    // In place of a view that filled its column, a card stands at the top rather than in the middle.
    const Qt::Alignment alignment =
        position_ == CardPosition::replace && isVertical(stack) ? Qt::AlignTop : Qt::Alignment();
    const int at = neighbour ? indexIn(stack, neighbour) + step : (side == CardPosition::before ? 0 : -1);
    stack->insertWidget(at, item, 0, alignment);
    return true;
}

// A stack holds one card, the newest. One that it has displaced waits for its turn, or the two would swap for ever.
bool InlineCard::claim(QBoxLayout* stack) {
    // Our own box is the target's place, which the card keeps.
    if (boxColumn() != stack)
        removeCardContainer();
    for (InlineCard* other : QList(allCards())) {
        if (other == this || other->stack_ != stack)
            continue;
        if (wasDisplaced_)
            return false;
        other->wasDisplaced_ = true;
        other->removeCardContainer();
    }
    stack_ = stack;
    noteWindow(stack->parentWidget());
    return true;
}

QBoxLayout* InlineCard::boxColumn() const {
    return box_ ? box_->column() : nullptr;
}

QWidget* InlineCard::stackItem() {
    if (!layout_.needsWrapper())
        return view_;
    if (!wrapper_)
        wrapper_ = new CardWrapperView(view_, layout_);
    wrapper_->setCardLayout(layout_);
    return wrapper_;
}

void InlineCard::noteWindow(QWidget* container) {
    QWidget* window = growingWindow(container);
    if (grownWindow_ && grownWindow_->window() == window)
        return;
    grownWindow_ = std::make_unique<GrownWindow>(window);
    keptShares_ = std::make_unique<KeptShares>(container);
}

// Placed by hand

QRect InlineCard::overlayFrameInWindow() const {
    const QWidget* parent = superview(target_);
    const QRect parentFrame = frameInWindow(parent);
    const QRect card = layout_.frameIn(parent->width(), parent->layoutDirection()).translated(parentFrame.x(), 0);
    return overlayFrame(card, frameInWindow(target_), position_, overlayCardWindow(target_)->size());
}

void InlineCard::overlayInPlace() {
    overlayCard();
    hiddenViews_.hide({target_});
}

bool InlineCard::overlayCard() {
    QWidget* parent = superview(target_);
    const QRect frame = overlayFrameInWindow();
    QWidget* container = overlayContainer(parent, frame);
    enter(container);
    view_->setGeometry(frame.translated(-frameInWindow(container).topLeft()));
    return false;
}

void InlineCard::enter(QWidget* container) {
    if (container_ == container)
        return view_->raise();
    removeCardContainer();
    container_ = container;
    addSubview(container, view_);
    // A container's frame changes inside an event of the host's, before the host's own handler has placed what it
    // holds by hand, and perhaps in its destructor. The card follows once that event is over.
    containerFrame_ =
        observeFrame(container, [this] { nextPlacement_ = MainQueue::after(0s, [this] { place(target_); }); });
}

void InlineCard::removeCardContainer() {
    containerFrame_.cancel();
    nextPlacement_.cancel();
    scrolled_.restore();
    const QPointer<QWidget> former = stack_ ? stack_->parentWidget() : container_.get();
    stack_.clear();
    container_.clear();
    if (view_ && superview(view_))
        removeFromSuperview(view_);
    if (view_)
        view_->setMinimumWidth(0);
    if (QWidget* wrapper = std::exchange(wrapper_, nullptr)) {
        removeFromSuperview(wrapper);
        wrapper->deleteLater();
    }
    // The host's views show again before they go back to their places, which keep their visibility.
    hiddenViews_.restore();
    const QPointer<QWidget> outer = box_ ? box_->parentWidget() : former.get();
    if (StandInBox* box = std::exchange(box_, nullptr)) {
        box->release();
        box->deleteLater();
    }
    if (const auto grown = std::exchange(grownWindow_, nullptr); grown && outer)
        grown->restore(outer);
    if (const auto shares = std::exchange(keptShares_, nullptr))
        shares->restore();
}

} // namespace kestrelon
