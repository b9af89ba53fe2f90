/*
 * Reads the lengths of a CSS box shadow with one pattern.
 */
#include "theme/CSSShadow.h"

#include "support/NumberParsing.h"
#include "theme/ThemeValues.h"

#include <QRegularExpression>

namespace kestrelon {

CSSShadow parseBoxShadow(const std::optional<QString>& text, const QColor& color) {
    // Each %1 becomes the same number pattern, giving four groups that exclude the unit. "2px 4px
    // 8px" yields offsets 2 and 4, blur 8 and, for the absent fourth group, spread 0.
    static const QRegularExpression boxShadowPattern(
        QString(R"(%1\s+%1\s+%1(?:\s+%1)?)").arg(R"((-?\d+(?:\.\d+)?)(?:px|dp|rem|em)?)"));
    const auto match = boxShadowPattern.match(text.value_or(QString()).left(maxThemeValueLength));
    if (!match.hasMatch())
        return CSSShadow::zero();
    const auto number = [&](int group) { return parseDouble(match.capturedView(group)).value_or(0); };
    return {number(1), number(2), number(3), number(4), color};
}

} // namespace kestrelon
