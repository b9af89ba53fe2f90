#include "presentation/cards/InlineCard.h"

#include "platform/MainQueue.h"
#include "platform/host/Containers.h"
#include "platform/host/HostEvents.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "presentation/cards/CardWrapperView.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QtMath>

namespace kestrelon {
namespace {

QList<InlineCard*>& allCards() {
    static auto& cards = *new QList<InlineCard*>;
    return cards;
}

bool isVertical(const QBoxLayout* stack) {
    return stack->direction() == QBoxLayout::TopToBottom || stack->direction() == QBoxLayout::BottomToTop;
}

bool isSizedByLayout(QWidget* view) {
    const QWidget* parent = superview(view);
    return parent && arrangedSubviews(parent->layout()).contains(view);
}

bool isScrolledContent(const QWidget* view) {
    const QWidget* viewport = superview(view);
    const auto* scrollView = viewport ? qobject_cast<QAbstractScrollArea*>(superview(viewport)) : nullptr;
    return scrollView && scrollView->viewport() == viewport;
}

// What a card is laid over when the target's page has a layout with no place for it, such as a grid: the page, or the
// content of a scroll view in it, so that the card hides and scrolls with the target.
QWidget* hostContainer(const QWidget* target) {
    QWidget* scrolled = nullptr;
    for (QWidget* view = superview(target); view; view = superview(view)) {
        if (!scrolled && isScrolledContent(view))
            scrolled = view;
        if (const ViewController* controller = viewControllerOf(view); controller && controller->isHostingController())
            return scrolled ? scrolled : view;
    }
    return nullptr;
}

} // namespace

InlineCard::InlineCard(QWidget* cardView, const CardFormFactor& card)
    : view_(cardView), position_(card.position), layout_(card) {
    allCards().append(this);
}

InlineCard::~InlineCard() {
    allCards().removeOne(this);
    removeCardContainer();
}

void InlineCard::place(QWidget* target, QSizeF contentSize) {
    if (!view_ || !target)
        return;
    if (std::exchange(target_, target) != target)
        removeCardContainer();
    layout_.contentHeight = qCeil(contentSize.height());
    view_->setFixedHeight(layout_.height());
    if (position_ == CardPosition::replace)
        replaceTargetWithCard();
    else
        insertCardBesideTarget();
}

void InlineCard::insertCardBesideTarget() {
    QWidget* parent = superview(target_);
    if (!parent) {
        removeCardContainer();
    } else if (const auto slot = stackSlot(target_)) {
        insertCardIntoStack(slot->stack, target_);
    } else if (QWidget* host = hostContainer(target_)) {
        overlayCardInHost(host);
    } else {
        const bool isNew = container_ != parent;
        pinCard(parent);
        const QWidgetList siblings = subviews(parent);
        QWidget* next =
            position_ == CardPosition::before ? target_.get() : siblings.value(siblings.indexOf(target_) + 1);
        if (isNew && next)
            view_->stackUnder(next);
    }
}

void InlineCard::replaceTargetWithCard() {
    if (const auto slot = stackSlot(target_)) {
        if (insertCardIntoStack(slot->stack, target_))
            hiddenViews_.hide({target_});
    } else if (QBoxLayout* stack = asStack(target_)) {
        if (insertCardIntoStack(stack, nullptr))
            hiddenViews_.hide(arrangedSubviews(stack));
    } else {
        pinCard(target_);
        hiddenViews_.hide(subviews(target_));
    }
}

// In a stack

bool InlineCard::insertCardIntoStack(QBoxLayout* stack, QWidget* neighbour) {
    if (stack_ != stack && !claim(stack))
        return false;
    QWidget* item = stackItem();
    const int step = position_ == CardPosition::after ? 1 : 0;
    const int index = stack->indexOf(item);
    if (index >= 0 && (!neighbour || index == stack->indexOf(neighbour) + (step ? 1 : -1)))
        return true;

    stack->removeWidget(item);
    addSubview(stack->parentWidget(), item);
    // A card that joins a column takes the column's width, and does not widen it to fit its text on one line.
    const bool joinsColumn = isVertical(stack) && position_ != CardPosition::replace;
    item->setSizePolicy(joinsColumn ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    stack->insertWidget(neighbour ? stack->indexOf(neighbour) + step : -1, item);
    return true;
}

// A stack holds one card, the newest. One that it has displaced waits for its turn, or the two would swap for ever.
bool InlineCard::claim(QBoxLayout* stack) {
    removeCardContainer();
    for (InlineCard* other : QList(allCards())) {
        if (other->stack_ != stack)
            continue;
        if (wasDisplaced_)
            return false;
        other->wasDisplaced_ = true;
        other->removeCardContainer();
    }
    stack_ = stack;
    return true;
}

QWidget* InlineCard::stackItem() {
    if (!layout_.needsWrapper())
        return view_;
    if (!wrapper_)
        wrapper_ = new CardWrapperView(view_, layout_);
    wrapper_->setCardLayout(layout_);
    return wrapper_;
}

// Placed by hand

void InlineCard::overlayCardInHost(QWidget* host) {
    enter(host);
    const QRect target = frameIn(target_, host);
    QRect frame = layout_.frameIn(host->width());
    frame.moveTop(target.y() + (position_ == CardPosition::before ? -frame.height() : target.height()));
    view_->setGeometry(frame);
}

// A container that a layout sizes grows to hold the card; any other keeps its frame.
void InlineCard::pinCard(QWidget* container) {
    enter(container);
    view_->setGeometry(layout_.frameIn(container->width()));
    if (!isSizedByLayout(container))
        return;
    const int own = ownMinimumHeight();
    containerMinimumHeight_ = {own, std::min(std::max(layout_.outerHeight(), own), container->maximumHeight())};
    container->setMinimumHeight(containerMinimumHeight_->raised);
}

// The host may have set another one since the card raised it.
int InlineCard::ownMinimumHeight() const {
    const int height = container_->minimumHeight();
    return containerMinimumHeight_ && containerMinimumHeight_->raised == height ? containerMinimumHeight_->own : height;
}

void InlineCard::enter(QWidget* container) {
    if (container_ == container)
        return;
    removeCardContainer();
    container_ = container;
    addSubview(container, view_);
    containerFrame_ = observeFrame(container, [this] {
        nextPlacement_ = MainQueue::after(0s, [this] { place(target_, QSizeF(0, layout_.contentHeight)); });
    });
}

void InlineCard::removeCardContainer() {
    containerFrame_.cancel();
    nextPlacement_.cancel();
    stack_.clear();
    if (container_ && containerMinimumHeight_)
        container_->setMinimumHeight(ownMinimumHeight());
    containerMinimumHeight_.reset();
    container_.clear();
    if (view_ && superview(view_))
        removeFromSuperview(view_);
    if (QWidget* wrapper = std::exchange(wrapper_, nullptr)) {
        removeFromSuperview(wrapper);
        wrapper->deleteLater();
    }
    hiddenViews_.restore();
}

} // namespace kestrelon
