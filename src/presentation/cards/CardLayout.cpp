/*
 * Turns a card's configured lengths, margins and alignment into whole points once, in the
 * constructor, and works out from these where the card lies in a container of a given width.
 */
#include "presentation/cards/CardLayout.h"

#include "model/FormFactor.h"
#include "theme/ThemeValues.h"

namespace kestrelon {
namespace {

int wholePoints(double length) {
    return qRound(std::clamp(length, 0.0, longestLength));
}

std::optional<int> fixedLength(const std::optional<CardDimensionConfig>& dimension) {
    // A dimension of fixed type that has no value counts as not fixed.
    if (!dimension || dimension->type != CardDimensionType::fixed || !dimension->value)
        return std::nullopt;
    return wholePoints(*dimension->value);
}

QMargins wholeMargins(const CardMargin& margin) {
    return {wholePoints(margin.left), wholePoints(margin.top), wholePoints(margin.right), wholePoints(margin.bottom)};
}

} // namespace

CardLayout::CardLayout(const CardFormFactor& card)
    : fixedWidth(fixedLength(card.cardWidth)), fixedHeight(fixedLength(card.cardHeight)),
      alignment(card.alignment.value_or(CardAlignment::center)),
      margin(wholeMargins(card.cardMargin.value_or(CardMargin()))) {}

QRect CardLayout::frameIn(int containerWidth, Qt::LayoutDirection direction) const {
    const int room = std::max(0, containerWidth - margin.left() - margin.right());
    const int width = std::min(fixedWidth.value_or(room), room);
    int x = margin.left();
    if (alignment == CardAlignment::end)
        x += room - width;
    else if (alignment == CardAlignment::center && width < room)
        x = (containerWidth - width) / 2;
    // The position is worked out from left to right and mirrored last. In a container of 400, with
    // margins of 10 left and 30 right and a width of 200, x is 10 at the start and becomes 190
    // here, which leaves the 10 on the right.
    if (direction == Qt::RightToLeft)
        x = containerWidth - x - width;
    return {x, margin.top(), width, height()};
}

int CardLayout::minimumOuterWidth() const {
    constexpr int readableWidth = 160;
    // With margins of 10, a fixed width of 120 gives 140, and no fixed width gives 180.
    return margin.left() + std::min(fixedWidth.value_or(readableWidth), readableWidth) + margin.right();
}

bool CardLayout::needsWrapper() const {
    // A fixed height alone needs no wrapper, since the card's view is given that height itself.
    return fixedWidth || alignment != CardAlignment::center || !margin.isNull();
}

} // namespace kestrelon
