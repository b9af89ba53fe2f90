/*
 * Keeps a Markdown text in a QTextDocument and paints around it what Qt's layout does not draw
 * itself: bars, plates, rules, checkboxes and list markers. The constructor parses and writes the
 * text once, and the extras it gets back hold positions in that document. Measuring, painting and
 * link lookup all go through one layout step that fits pictures to the width first. Since the
 * document remembers its last width, these calls change shared state and belong on one thread.
 * Vertical coordinates inside the document leave out the top inset, which is added on the way out
 * and taken off on the way in.
 */
#include "views/blocks/MarkdownDocument.h"

#include "support/ShownText.h"
#include "theme/Colors.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"
#include "ui/Shapes.h"
#include "views/blocks/MarkdownTree.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>

#include <cmath>

namespace kestrelon {
namespace {

// Wide enough never to wrap, and within the range of Qt's fixed-point layout.
constexpr double maxWidth = 100'000;

// A block's layout counts from the block's own start, hence the subtraction. The line is invalid
// if the position lies on none, so callers check it.
QTextLine lineAt(const QTextBlock& block, int position) {
    return block.layout()->lineForTextPosition(position - block.position());
}

// Removes the characters that stand for embedded objects such as images, and turns each run of
// line, paragraph and frame separators into one newline. Two paragraphs with an empty one between
// them come out on adjacent lines.
QString withoutControls(QString text) {
    static const QRegularExpression breaks("[\\x{2028}\\x{2029}\\x{FDD0}\\x{FDD1}]+");
    return text.remove(QChar::ObjectReplacementCharacter).replace(breaks, "\n").trimmed();
}

} // namespace

MarkdownDocument::MarkdownDocument(const QString& text, const MarkdownStyle& style, const MarkdownImages& images)
    : theme_(style.theme) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    document_.setDefaultTextOption(option);
    document_.setDefaultFont(withTextFallbacks(theme_.font));
    document_.setDocumentMargin(0);
    // Otherwise every resizing of a picture would be recorded as an edit.
    document_.setUndoRedoEnabled(false);
    const QString shown = shownText(text);
    extras_ = writeMarkdown(document_, parseMarkdown(shown), style, images, shown.isRightToLeft());
}

QString MarkdownDocument::plainText() const {
    return withoutControls(document_.toRawText());
}

// The link's positions count characters of the whole document, with the end just past its last
// character.
QString MarkdownDocument::plainText(const Link& link) const {
    QTextCursor cursor(document_.findBlock(link.start));
    cursor.setPosition(link.start);
    cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    return withoutControls(cursor.selectedText());
}

QSizeF MarkdownDocument::sizeFor(std::optional<double> width) {
    if (document_.isEmpty() && extras_.ornaments.empty())
        return {0, 0};
    const double offered = std::clamp(width.value_or(maxWidth), 0.0, maxWidth);
    // Without a width, a table takes what its cells need.
    layOut(width ? offered : -1);
    // The inset is added because the layout leaves it out, and the space after the last element is
    // taken off so that the text ends with its content.
    const double height = document_.size().height() + topInset() - extras_.trailingSpace;
    // Rounded up so that a line just fitting its ideal width does not wrap when painted at the
    // reported one: 120.3 becomes 121. Content that fills the width takes all that is offered, and
    // the result never exceeds the offer.
    const double needed = extras_.fillsWidth && width ? offered : std::ceil(document_.idealWidth());
    return {std::min(needed, offered), height};
}

void MarkdownDocument::paint(QPainter& painter, double width) {
    layOut(width);
    painter.save();
    painter.translate(0, topInset());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painted before the text, so that code lies on top of its plate. The painter is already moved
    // down by the inset, which the ornaments therefore ignore.
    for (const MarkdownExtras::Ornament& ornament : extras_.ornaments)
        paintOrnament(painter, ornament, width);
    QAbstractTextDocumentLayout::PaintContext context;
    if (painter.hasClipping())
        context.clip = painter.clipBoundingRect();
    document_.documentLayout()->draw(&painter, context);
    painter.restore();
}

QString MarkdownDocument::linkAt(QPointF point, double width) {
    layOut(width);
    return document_.documentLayout()->anchorAt(point - QPointF(0, topInset()));
}

QRectF MarkdownDocument::linkRect(const Link& link, double width) {
    layOut(width);
    const QTextBlock block = document_.findBlock(link.start);
    const QRectF rect = lineRect(link.start);
    const QTextLine line = lineAt(block, link.start);
    if (!line.isValid())
        return {};
    // The glyphs themselves: where a link runs against its paragraph's direction, the cursor positions at its ends
    // belong to the text around it.
    const int from = link.start - block.position();
    // Cuts the link at the end of its first line. A link from 10 to 30 in a line that ends at 20
    // is measured from 10 to 20.
    const int to = std::min(link.end - block.position(), line.textStart() + line.textLength());
    QRectF glyphs;
    for (const QGlyphRun& run : line.glyphRuns(from, std::max(0, to - from)))
        glyphs |= run.boundingRect();
    // The left edge of the block. Glyph positions count from there and not from the start of the
    // line.
    const double origin = rect.left() - line.x();
    // Without glyph bounds the cursor positions have to do. In a text that runs from the right the
    // end lies left of the start, so the rectangle is normalized.
    if (glyphs.isEmpty()) {
        const auto x = [&](int position) { return origin + line.cursorToX(position - block.position()); };
        return QRectF(QPointF(x(link.start), rect.top()), QPointF(x(link.end), rect.bottom()))
            .normalized()
            .translated(0, topInset());
    }
    return QRectF(origin + glyphs.left(), rect.top(), glyphs.width(), rect.height()).translated(0, topInset());
}

// Does nothing if the document already has this width, which makes repeated calls cheap. A
// negative width means no limit and is laid out again each time.
void MarkdownDocument::layOut(double width) {
    if (document_.textWidth() == width && width >= 0)
        return;
    // Pictures come first, because their size decides where lines break and how tall they are.
    fitPictures(width < 0 ? maxWidth : width);
    document_.setTextWidth(width);
}

void MarkdownDocument::fitPictures(double width) {
    QTextCursor cursor(&document_);
    for (const MarkdownExtras::Picture& picture : extras_.pictures) {
        // Pictures shrink but never grow. One of 400 by 200 that starts 20 from the left in a
        // width of 220 is scaled by 0.5 to 200 by 100. Too little room, even a negative amount,
        // still leaves one pixel each way.
        const double scale = std::min(1.0, (width - picture.left) / picture.size.width());
        QTextImageFormat format;
        format.setWidth(std::max(1.0, std::floor(picture.size.width() * scale)));
        format.setHeight(std::max(1.0, picture.size.height() * scale));
        // A picture takes up one character. Merging changes its size alone and keeps the rest of
        // its format.
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

// Qt drops the top margin of the first block, which a code block needs for its plate.
double MarkdownDocument::topInset() const {
    return document_.firstBlock().blockFormat().topMargin();
}

// In the document's coordinates, without the inset. A position on no line gives an empty rectangle
// at the block's corner, so callers always have a place to start from.
QRectF MarkdownDocument::lineRect(int position) const {
    const QTextBlock block = document_.findBlock(position);
    const QPointF origin = document_.documentLayout()->blockBoundingRect(block).topLeft();
    const QTextLine line = lineAt(block, position);
    return line.isValid() ? line.rect().translated(origin) : QRectF(origin, QSizeF(0, 0));
}

void MarkdownDocument::paintOrnament(QPainter& painter, const MarkdownExtras::Ornament& ornament, double width) const {
    using Kind = MarkdownExtras::Ornament::Kind;
    constexpr double padding = MarkdownExtras::codePadding;
    const double em = fontPixelSize(theme_.font);
    const double left = ornament.left;
    // The first line of the ornament's first block, used for markers and checkboxes. The span
    // below runs from there to the bottom of the line that holds `last`.
    const QRectF line = lineRect(document_.findBlock(ornament.first).position());
    const QRectF span(QPointF(left, line.top()), QPointF(width, lineRect(ornament.last).bottom()));
    // Measured from the left; a text that runs from the right has them measured from the right.
    const auto placed = [&](const QRectF& rect) {
        // In a width of 300, a rectangle from 10 to 30 moves to 270 to 290.
        return extras_.isRightToLeft ? QRectF(width - rect.right(), rect.top(), rect.width(), rect.height()) : rect;
    };
    const auto fill = [&](const QRectF& rect, double radius, double opacity) {
        painter.fillPath(RoundedRectangle(radius).path(snappedToPixels(painter, placed(rect))),
                         withOpacity(theme_.textColor, opacity));
    };

    switch (ornament.kind) {
    case Kind::quoteBar:
        return fill({left, span.top(), 3, span.height()}, 1.5, 0.3);
    case Kind::codePlate:
        // The plate reaches beyond the code's lines by the padding. For a block at the very top,
        // that part falls into the inset.
        return fill(span.adjusted(0, -padding, 0, padding), 6, 0.08);
    case Kind::rule:
        return fill({left, span.center().y(), span.width(), 1}, 0, 0.2);
    case Kind::checkbox:
        return paintSymbol(painter, ornament.text, placed({left, line.center().y() - 0.45 * em, 0.9 * em, 0.9 * em}),
                           theme_.textColor);
    case Kind::listMarker:
        painter.setFont(document_.defaultFont());
        painter.setPen(theme_.textColor);
        // The rectangle is already mirrored, so the alignment is absolute to keep the painter's
        // direction from mirroring it again. A marker wider than its room is still drawn whole.
        return painter.drawText(placed(QRectF(left, line.top(), span.width(), line.height())),
                                Qt::AlignBottom | Qt::AlignAbsolute | Qt::TextDontClip |
                                    (extras_.isRightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                                ornament.text);
    }
}

} // namespace kestrelon
