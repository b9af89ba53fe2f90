#include "views/blocks/MarkdownTheme.h"

#include "ui/Fonts.h"

#include <QFontMetricsF>

#include <cmath>

namespace kestrelon {

double lineSpacingFor(const QFont& font, double lineHeight) {
    // Qt lays lines out in whole pixels.
    return std::max(0.0, fontPixelSize(font) * lineHeight - std::ceil(QFontMetricsF(font).height()));
}

} // namespace kestrelon
