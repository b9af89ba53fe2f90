#pragma once

#include "theme/Palette.h"
#include "ui/View.h"

namespace kestrelon {

inline constexpr double debugCornerRadius = 8;

// The faint ground for a symbol or a text in `color`.
inline QColor debugTint(QColor color) {
    color.setAlphaF(0.1F);
    return color;
}

// The modifier for rounded corners and a thin border: `view.with(debugCardStyle, color)`. It adds no fill or padding.
View debugCardStyle(const View& content, const QColor& borderColor);

// The line between the rows of a card.
View HorizontalDivider();

// A grey-bordered card of rows, with a divider between each two.
View DebugCard(const Views& rows);

// Content under a small heading.
View DebugSection(const QString& title, const Views& content);

// A hint in a pale blue box, after an info symbol.
View DebugCallout(const View& text);

// The modifier that takes the full width and keeps the content at the leading edge.
View fullWidthLeading(const View& content);

} // namespace kestrelon
