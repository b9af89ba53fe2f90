#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

namespace kestrelon {

enum class CardAlignment;
struct CardFormFactor;

// How a card sits in the room that the host gives it, in whole points.
struct CardLayout {
    explicit CardLayout(const CardFormFactor& card);

    std::optional<int> fixedWidth;
    std::optional<int> fixedHeight;
    CardAlignment alignment;
    QMargins margin;
    // Of the content at the card's width; 0 until it has been measured.
    int contentHeight = 0;

    int height() const { return std::max(1, fixedHeight.value_or(contentHeight)); }
    int outerHeight() const { return margin.top() + height() + margin.bottom(); }
    // At the top of a container this wide, and never wider than that leaves room for. The left margin and the start
    // are on the leading side, the right one in a right-to-left container.
    QRect frameIn(int containerWidth, Qt::LayoutDirection direction) const;
    // The narrowest that the host's layout may make the card: a narrow grid column would leave a word to a line.
    int minimumOuterWidth() const;
    // Whether the frame is anything but the whole container.
    bool needsWrapper() const;
};

} // namespace kestrelon
