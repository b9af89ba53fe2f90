/*
 * Breaks a text into lines for one width, elides it when lines run out, and draws the result. The
 * constructor fills one QTextLayout and has breakLines lay it out. If text is left over,
 * elideLastLine shortens the layout's text and breakLines runs once more. After that the layout
 * stays as it is, and draw only shifts each line sideways.
 */
#include "ui/painting/TextBlock.h"

#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrelon::ui {

namespace {

// QTextLayout breaks a line at a separator, not at a newline. The pairs go first, or a carriage
// return would stay behind in the text.
QString withLineSeparators(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QChar::LineSeparator);
}

} // namespace

TextBlock::TextBlock(const TextContent& content, double width)
    : layout_(withLineSeparators(content.text), withTextFallbacks(content.font)),
      isRightToLeft_(content.text.isRightToLeft()) {
    // Absolute, so that right-to-left lines start from the left as well; draw adds the whole shift
    // itself.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    // Qt would lay every text out in the application's direction; a text goes the way its first strong letter does.
    option.setTextDirection(isRightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout_.setTextOption(option);
    layout_.setFormats(content.formats);
    layout_.setCacheEnabled(true);
    const bool isComplete = breakLines(content, width);
    // Each separator forces one line more: with one separator, two lines are unwrapped and a third
    // means that the width broke one.
    isWrapped_ = !isComplete || layout_.lineCount() > layout_.text().count(QChar::LineSeparator) + 1;
    if (!isComplete) {
        elideLastLine(width);
        breakLines(content, width);
    }
}

bool TextBlock::breakLines(const TextContent& content, double width) {
    const QFontMetricsF metrics(layout_.font());
    const double advance = metrics.height() + content.lineSpacing;
    // A limit of 0 or less still gives one line.
    const int limit = std::max(1, content.lineLimit.value_or(std::numeric_limits<int>::max()));
    double longest = 0;
    int count = 0;
    qsizetype end = 0;
    layout_.beginLayout();
    for (QTextLine line; count < limit && (line = layout_.createLine()).isValid(); ++count) {
        line.setLineWidth(width);
        // Puts the baseline where the font's own ascent would: with ascents of 12 for the font and
        // 14 for the line, the line moves up by 2.
        line.setPosition({0, count * advance + metrics.ascent() - line.ascent()});
        longest = std::max(longest, line.naturalTextWidth());
        end = line.textStart() + line.textLength();
    }
    layout_.endLayout();
    // No spacing follows the last line: three lines with an advance of 20 and a spacing of 4 are
    // 56 high. An empty text is as high as one line.
    size_ = {std::ceil(longest), std::ceil(std::max(1, count) * advance - content.lineSpacing)};
    return end >= layout_.text().size();
}

void TextBlock::elideLastLine(double width) {
    constexpr QChar ellipsis(0x2026);
    // More than any line holds, so that a huge text is not shaped once more to its end.
    constexpr int maxLineLength = 1000;
    const QString text = layout_.text();
    const int start = layout_.lineAt(layout_.lineCount() - 1).textStart();
    // Stops at the next separator, so that the hidden lines do not come back. The ellipsis is
    // appended even if this line fits, because text after it is missing.
    const QString rest = text.mid(start, maxLineLength).section(QChar::LineSeparator, 0, 0);
    layout_.setText(text.left(start) +
                    QFontMetricsF(layout_.font()).elidedText(rest + ellipsis, Qt::ElideRight, width - 1));
}

double TextBlock::slackShare(TextAlignment alignment, Qt::LayoutDirection layoutDirection) const {
    const bool isLayoutRightToLeft = layoutDirection == Qt::RightToLeft;
    switch (alignment) {
    case TextAlignment::center:
        return 0.5;
    case TextAlignment::leading:
        return isLayoutRightToLeft ? 1 : 0;
    case TextAlignment::trailing:
        return isLayoutRightToLeft ? 0 : 1;
    case TextAlignment::natural:
        break;
    }
    return isRightToLeft_ ? 1 : 0;
}

void TextBlock::draw(QPainter& painter, const QRectF& bounds, TextAlignment alignment,
                     Qt::LayoutDirection layoutDirection) const {
    const double share = slackShare(alignment, layoutDirection);
    for (int index = 0; index < layout_.lineCount(); ++index) {
        const QTextLine line = layout_.lineAt(index);
        // A line of 60 in bounds of 100 leaves 40; a share of 0.5 moves it right by 20.
        line.draw(&painter, bounds.topLeft() + QPointF((bounds.width() - line.naturalTextWidth()) * share, 0));
    }
}

} // namespace kestrelon::ui
