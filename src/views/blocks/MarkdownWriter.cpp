/*
 * Walks a tree of Markdown elements depth first and appends it to a QTextDocument through one
 * cursor. Each element works on its own copy of its parent's context, so fonts, colours, links and
 * indents nest and need no undoing. What lies between neighbouring blocks can't nest that way: the
 * pending gap, the padding, the last table and whether the current block is still unused are
 * members, which the next block reads and replaces. Ornaments, links and pictures are recorded by
 * cursor position as the text is written, so those positions hold only while nothing is inserted
 * before them.
 */
#include "views/blocks/MarkdownWriter.h"

#include "theme/Colors.h"
#include "ui/Fonts.h"
#include "views/blocks/MarkdownTree.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <span>

namespace kestrelon {
namespace {

using Kind = MarkdownElement::Kind;
using Ornament = MarkdownExtras::Ornament;

constexpr std::array headingScales = {1.6, 1.35, 1.17, 1.0, 0.875, 0.8};
constexpr double codeScale = 0.88;
// Lengths in ems.
constexpr double paragraphGap = 0.6;
constexpr double tightGap = 0.1;
constexpr double quoteIndent = 0.9;
constexpr double listIndent = 1.4;
// Deeper nesting moves no further in. With an em of 16 pixels the limit is 128, which lists
// indented by 1.4 ems reach at the sixth level.
constexpr double maxIndent = 8;
// Qt's table layout is slow; a larger table is written as one line for each row.
constexpr std::size_t maxTableCells = 1000;

// What an element inherits from those around it.
struct Context {
    QFont font;
    QColor color;
    Qt::Alignment alignment;
    double lineSpacing = 0;
    // In pixels from the leading edge, whereas `gap` stays in ems until takeGap() multiplies it.
    double left = 0;
    double gap = paragraphGap;
    QString link = {};
};

class Writer {
public:
    Writer(QTextDocument& document, const MarkdownTheme& theme, const MarkdownImages& images, bool isRightToLeft)
        : cursor_(&document), theme_(theme), images_(images), em_(fontPixelSize(theme.font)) {
        extras_.isRightToLeft = isRightToLeft;
    }

    // Good for one call, since the extras are moved out. The edit block lets the document take the
    // whole text as a single change.
    MarkdownExtras writeAll(const MarkdownElement& root, const Context& context) {
        cursor_.beginEditBlock();
        write(root, context);
        cursor_.endEditBlock();
        return std::move(extras_);
    }

private:
    void write(const MarkdownElement& element, Context context) {
        switch (element.kind) {
        // A heading must have a number. It only alters the context, then opens its block the way a
        // paragraph does.
        case Kind::heading:
            styleHeading(*element.number, context);
            [[fallthrough]];
        case Kind::paragraph:
            beginBlock(context);
            break;
        case Kind::quote:
            return writeIndented(element, context, quoteIndent * em_, Ornament::Kind::quoteBar);
        case Kind::list:
            return writeList(element, context);
        case Kind::codeBlock:
            return writeCodeBlock(element.text, context);
        case Kind::rule:
            beginBlock(context);
            return addFullWidth(Ornament::Kind::rule, context);
        case Kind::table:
            return writeTable(element, context);
        case Kind::text:
            return cursor_.insertText(element.text, charFormat(context));
        case Kind::code:
            return writeCode(element.text, context);
        case Kind::emphasis:
            context.font.setItalic(true);
            break;
        case Kind::strong:
            context.font.setWeight(theme_.strongWeight);
            break;
        case Kind::strikethrough:
            context.font.setStrikeOut(true);
            break;
        case Kind::link:
            return writeLink(element, context);
        case Kind::image:
            return writeImage(element, context);
        default:
            break;
        }
        writeChildren(element, context);
    }

    void writeChildren(const MarkdownElement& element, const Context& context) {
        for (const MarkdownElement& child : element.children)
            write(child, context);
    }

    static QTextCharFormat charFormat(const Context& context) {
        QTextCharFormat format;
        format.setFont(withTextFallbacks(context.font));
        format.setForeground(context.color);
        if (!context.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(context.link);
        }
        return format;
    }

    // The top margin of the next block or table. After a table Qt ignores it, so that table takes it below itself.
    double takeGap(const Context& context, double padding = 0) {
        // The gap comes from the block before, the padding from both sides. With an em of 16, a
        // code block after a paragraph gets 9.6 + 8 + 0 = 17.6 pixels, and a paragraph after it
        // 9.6 + 0 + 8. Call this once for each block or table, because it replaces the stored
        // values.
        const double gap = std::exchange(nextGap_, context.gap) * em_ + padding + std::exchange(lastPadding_, padding);
        QTextTable* table = std::exchange(lastTable_, nullptr);
        if (!table)
            return gap;
        // A table has no line spacing under its last row as a paragraph has, so the spacing is
        // added here to keep the distances equal.
        QTextTableFormat format = table->format();
        format.setBottomMargin(gap + context.lineSpacing);
        table->setFormat(format);
        return 0;
    }

    void beginBlock(const Context& context, double padding = 0) {
        QTextBlockFormat format;
        format.setAlignment(context.alignment);
        format.setLineHeight(context.lineSpacing, QTextBlockFormat::LineDistanceHeight);
        format.setTopMargin(takeGap(context, padding));
        format.setLeftMargin((extras_.isRightToLeft ? 0 : context.left) + padding);
        format.setRightMargin((extras_.isRightToLeft ? context.left : 0) + padding);
        // Inserting a block while the current one is unused would leave an empty line above the
        // text. The exchange also marks the block as used.
        if (!std::exchange(isBlockUnused_, false))
            cursor_.insertBlock();
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(charFormat(context));
        // Negative when the padding is larger than the spacing: 4 - 8 = -4 for a code block.
        extras_.trailingSpace = context.lineSpacing - padding;
    }

    // A theme entry for the level wins over the scale. Without one the level must be 1 to 6, or
    // at() throws; with an em of 16, level 1 gives 25.6, rounded to 26 pixels.
    void styleHeading(int level, Context& context) const {
        const auto index = std::size_t(level - 1);
        if (index < theme_.headings.size() && theme_.headings[index]) {
            context.font = theme_.headings[index]->font;
            context.lineSpacing = theme_.headings[index]->lineSpacing.value_or(context.lineSpacing);
        } else {
            context.font.setPixelSize(std::max(1, qRound(em_ * headingScales.at(index))));
            context.font.setWeight(theme_.strongWeight);
        }
    }

    void writeIndented(const MarkdownElement& element, Context context, double indent, Ornament::Kind ornament,
                       const QString& text = {}) {
        // The first child's block doesn't exist yet. It will begin one position further on, or
        // right here if the current block is still unused.
        const int first = cursor_.position() + (isBlockUnused_ ? 0 : 1);
        // The ornament keeps the old indent and the children get the new one, which leaves the
        // ornament the space between the two.
        const double left = std::exchange(context.left, std::min(context.left + indent, maxIndent * em_));
        context.alignment = Qt::AlignLeft;
        // An empty quote or list item still needs a block of its own for its ornament to stand
        // beside.
        if (element.children.empty())
            beginBlock(context);
        writeChildren(element, context);
        extras_.ornaments.push_back({ornament, first, cursor_.position(), left, text});
    }

    void writeList(const MarkdownElement& list, Context context) {
        const auto marker = [&](std::size_t index) {
            return list.number ? QString::number(*list.number + qint64(index)) + '.' : QStringLiteral(" •");
        };
        // The last marker is measured because its number is the highest: three items from 98 on
        // need room for "100." and two spaces. One indent for the whole list keeps the items
        // aligned.
        const double widest = QFontMetricsF(theme_.font).horizontalAdvance(marker(list.children.size() - 1) + "  ");
        const double indent = std::max(listIndent * em_, widest);
        // Affects the blocks inside the list. The first item still keeps the distance that the
        // block before the list asked for.
        const double outerGap = std::exchange(context.gap, list.isTight ? tightGap : paragraphGap);
        for (std::size_t index = 0; const MarkdownElement& item : list.children) {
            // Whether the value is present decides between checkbox and marker; the value itself
            // only picks the symbol.
            if (item.isChecked)
                writeIndented(item, context, indent, Ornament::Kind::checkbox,
                              *item.isChecked ? "checkmark.square.fill" : "square");
            else
                writeIndented(item, context, indent, Ornament::Kind::listMarker, marker(index));
            ++index;
        }
        // The last item has left the inner gap pending. Without this, the block after a tight list
        // would follow at 0.1 em instead of the outer gap.
        nextGap_ = outerGap;
    }

    // Sized from the surrounding font, so code in a heading grows with it: 16 pixels become 14.08.
    // Weight and slant are not taken over.
    static QFont codeFont(const QFont& around) {
        return systemFont(fontPixelSize(around) * codeScale, QFont::Normal, FontDesign::monospaced);
    }

    // The context still carries link and colour, so code inside a link remains part of it.
    void writeCode(const QString& code, Context context) {
        context.font = codeFont(context.font);
        QTextCharFormat format = charFormat(context);
        format.setBackground(withOpacity(theme_.textColor, 0.1));
        cursor_.insertText(code, format);
    }

    void writeCodeBlock(const QString& code, Context context) {
        context.font = codeFont(context.font);
        context.alignment = Qt::AlignLeft;
        beginBlock(context, MarkdownExtras::codePadding);
        cursor_.insertText(code, charFormat(context));
        addFullWidth(Ornament::Kind::codePlate, context);
    }

    // Call it after beginBlock(), as the cursor's position is what ties the ornament to its block.
    void addFullWidth(Ornament::Kind kind, const Context& context) {
        extras_.ornaments.push_back({kind, cursor_.position(), cursor_.position(), context.left});
        extras_.fillsWidth = true;
    }

    void writeLink(const MarkdownElement& link, Context context) {
        context.link = link.text;
        context.color = theme_.linkColor;
        const int start = cursor_.position();
        writeChildren(link, context);
        // Nothing is recorded for a link without an address or one that wrote no text, such as one
        // around an image that hasn't arrived. `end` is one past the last character.
        if (cursor_.position() > start && !link.text.isEmpty())
            extras_.links.push_back({link.text, start, cursor_.position()});
    }

    // The document never learns the address: Qt would try it as a local file.
    void writeImage(const MarkdownElement& element, const Context& context) {
        // Listed before the lookup, so an address is reported whether its image is waiting, failed
        // or present.
        extras_.imageSources.append(element.text);
        const auto image = images_.find(element.text);
        if (image == images_.end())
            return;
        if (image->isNull())
            return writeChildren(element, context);

        // The count of pictures so far makes the name unique within the document: "image:0", then
        // "image:1". It must be taken before the picture is added below.
        const QString name = QStringLiteral("image:%1").arg(extras_.pictures.size());
        cursor_.document()->addResource(QTextDocument::ImageResource, QUrl(name), *image);
        // Recorded before the insertion, so the position is that of the image's own character.
        extras_.pictures.push_back({cursor_.position(), image->size(), context.left});
        QTextCharFormat format = charFormat(context);
        format.setObjectType(QTextFormat::ImageObject);
        format.setProperty(QTextFormat::ImageName, name);
        cursor_.insertImage(format.toImageFormat());
    }

    // Needs at least one row, and each row needs as many cells as the first, whose count sets the
    // columns. 250 rows of 4 cells still make a table, 251 don't.
    void writeTable(const MarkdownElement& element, const Context& context) {
        const auto& rows = element.children;
        const std::size_t columns = rows.front().children.size();
        if (rows.size() * columns > maxTableCells)
            return writeRowsAsLines(rows, context);

        QTextTable* table = cursor_.insertTable(int(rows.size()), int(columns), tableFormat(context));
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column)
                writeCell(table->cellAt(row, column), rows[std::size_t(row)].children[std::size_t(column)], context);
        // Leaves the last cell for the empty block below the table, which the next beginBlock()
        // then uses instead of inserting another.
        cursor_.movePosition(QTextCursor::End);
        isBlockUnused_ = true;
        lastTable_ = table;
        extras_.trailingSpace = 0;
        extras_.fillsWidth = true;
    }

    QTextTableFormat tableFormat(const Context& context) {
        QTextTableFormat format;
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // Also settles the distance to a table directly above, by changing that table's bottom
        // margin.
        format.setTopMargin(takeGap(context));
        (extras_.isRightToLeft ? format.setRightMargin(context.left) : format.setLeftMargin(context.left));
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellPadding(std::round(0.45 * em_));
        return format;
    }

    // Moves the shared cursor into the cell. The block format sets only the alignment, so the
    // context's indent and line spacing don't apply inside cells.
    void writeCell(QTextTableCell cell, const MarkdownElement& element, Context context) {
        QTextTableCellFormat format;
        format.setBottomBorder(1);
        format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBottomBorderBrush(withOpacity(theme_.textColor, 0.2));
        // The first row is the header, with a tint and the theme's strong weight.
        if (cell.row() == 0) {
            format.setBackground(withOpacity(theme_.textColor, 0.08));
            context.font.setWeight(theme_.strongWeight);
        }
        cell.setFormat(format);
        cursor_ = cell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(element.cellAlignment);
        cursor_.setBlockFormat(block);
        writeChildren(element, context);
    }

    // Each row becomes a block of its own with two spaces after each cell. Column alignment and
    // header style are dropped.
    void writeRowsAsLines(std::span<const MarkdownElement> rows, const Context& context) {
        for (const MarkdownElement& row : rows) {
            beginBlock(context);
            for (const MarkdownElement& cell : row.children) {
                writeChildren(cell, context);
                cursor_.insertText("  ", charFormat(context));
            }
        }
    }

    QTextCursor cursor_;
    // Theme and images are held by reference and must outlive the writer, which exists only for
    // the duration of writeMarkdown().
    const MarkdownTheme& theme_;
    const MarkdownImages& images_;
    // The size of the theme's font, not the current one, so gaps and indents stay the same inside
    // headings and code.
    const double em_;
    MarkdownExtras extras_;
    // A document starts with an empty block, and has one after every table.
    bool isBlockUnused_ = true;
    // Set only between a table and the next block or table, which takes it to adjust the margin.
    QTextTable* lastTable_ = nullptr;
    // In ems. Zero at the start, so the first block has no gap above it.
    double nextGap_ = 0;
    double lastPadding_ = 0;
};

} // namespace

// The initial context has no indent and no link, and starts with the paragraph gap.
MarkdownExtras writeMarkdown(QTextDocument& document, const MarkdownElement& root, const MarkdownStyle& style,
                             const MarkdownImages& images, bool isRightToLeft) {
    const MarkdownTheme& theme = style.theme;
    return Writer(document, theme, images, isRightToLeft)
        .writeAll(root, {theme.font, theme.textColor, style.alignment, style.lineSpacing});
}

} // namespace kestrelon
