#pragma once

#include "theme/Palette.h"
#include "ui/View.h"

namespace kestrelon {

inline constexpr double debugCornerRadius = 8;

// The modifier for rounded corners and a thin border: `view.with(debugCardStyle, color)`. It adds no fill or padding.
View debugCardStyle(const View& content, const QColor& borderColor);

// The line between the rows of a card.
View HorizontalDivider();

// A grey-bordered card of rows, with a divider between each two.
View DebugCard(const Views& rows);

// Content under a small heading, which the host may translate.
View DebugSection(const char* title, const Views& content);

// The modifier that takes the full width and keeps the content at the leading edge.
View fullWidthLeading(const View& content);

} // namespace kestrelon
