/*
 * Turns a plain, span-styled or localized string into a view that measures and draws itself
 * through shaped text blocks. An update compares content and look apart: new content drops the
 * shaped blocks and asks for layout and display, while a new colour, alignment or direction only
 * repaints. Measuring fills a small cache of blocks by width, layout records the width that was
 * settled, and painting takes the block for that width from the same cache.
 */
#include "ui/Text.h"

#include "platform/Localization.h"
#include "support/ShownText.h"
#include "ui/Painting.h"
#include "ui/ViewNode.h"
#include "ui/painting/TextBlock.h"

#include <QPainter>

namespace kestrelon {

namespace {

constexpr double noWrapping = 1e6;

class TextNode final : public ViewNode {
public:
    struct Props {
        QString text;
        QList<QTextLayout::FormatRange> formats;
    };

    void update(const Props& props) {
        const Environment& env = environment();
        if (assign(content_, {shownText(props.text), props.formats, env.get<FontKey>(), env.get<LineLimitKey>(),
                              env.get<LineSpacingKey>()})) {
            blocks_.clear();
            setNeedsLayout();
            setNeedsDisplay();
        }
        if (assign(look_, {env.get<ForegroundColorKey>(), env.get<TextAlignmentKey>(), env.get<LayoutDirectionKey>()}))
            setNeedsDisplay();
    }

private:
    struct CachedBlock {
        double width;
        std::unique_ptr<ui::TextBlock> block;
    };

    // A block also serves every width between its longest line and the one it was made for. So a short text is
    // shaped once, whatever it is offered.
    const ui::TextBlock& blockFor(double width) {
        // A block made for 200 that did not wrap and is 80 wide serves 80, 150 and 500 alike. One
        // that wrapped at 200 with a longest line of 190 serves 195, but 250 needs a new block, as
        // its lines could then break elsewhere.
        for (const auto& [madeFor, block] : blocks_) {
            if (width == madeFor || (block->size().width() <= width && (width < madeFor || !block->isWrapped())))
                return *block;
        }
        // The block made first goes first, however recently it was used. A returned reference
        // therefore holds only until a later miss or a change of content.
        if (blocks_.size() == 3)
            blocks_.erase(blocks_.begin());
        return *blocks_.emplace_back(CachedBlock{width, std::make_unique<ui::TextBlock>(content_, width)}).block;
    }

    QSizeF measure(const Proposal& proposal) override {
        const double width = std::min(proposal.width.value_or(noWrapping), noWrapping);
        // Stacks offer nothing to learn the least width; breaking after every letter would be wasted on them.
        if (width < 1)
            return {0, blockFor(noWrapping).size().height()};
        const QSizeF size = blockFor(width).size();
        return {std::min(size.width(), width), size.height()};
    }

    void layout(const QRectF&, const Proposal& proposal) override {
        // Has to be limited just as in `measure`, so that painting finds the block that was shaped
        // there.
        if (assign(width_, std::min(proposal.width.value_or(noWrapping), noWrapping)))
            setNeedsDisplay();
    }

    // Emojis, accents and italics reach beyond the lines.
    QRectF inkRect() const override {
        // A font of 20 pixels gets 4 pixels on each side.
        const double reach = std::ceil(fontPixelSize(content_.font) / 5);
        return frame().adjusted(-reach, -reach, reach, reach);
    }

    void paint(QPainter& painter) override {
        if (width_ < 1)
            return;
        painter.setPen(look_.color);
        blockFor(width_).draw(painter, snappedToPixels(painter, frame()), look_.alignment, look_.direction);
    }

    bool isSolidAt(QPointF) const override { return true; }

    void describe(AccessibilityElements& elements) override {
        if (!content_.text.isEmpty())
            elements.push_back(element(AccessibilityRole::text, content_.text));
    }

    ui::TextContent content_;
    // Blocks are made from `content_` and a width alone, so anything that affects shaping belongs
    // there and not here.
    struct Look {
        QColor color;
        TextAlignment alignment = TextAlignment::natural;
        Qt::LayoutDirection direction = Qt::LeftToRight;

        bool operator==(const Look&) const = default;
    };

    Look look_;
    std::vector<CachedBlock> blocks_;
    double width_ = 0;
};

} // namespace

View Text(const QString& text) {
    return makeView<TextNode>({text, {}});
}

View StyledText(const std::vector<TextSpan>& spans) {
    TextNode::Props props;
    for (const auto& [text, weight] : spans) {
        if (weight) {
            QTextCharFormat format;
            format.setFontWeight(*weight);
            // The range starts where the text ends so far, so it is added before the span's text:
            // after "Hi ", a bold "Bob" gets start 3 and length 3.
            props.formats.append({static_cast<int>(props.text.size()), static_cast<int>(text.size()), format});
        }
        props.text += text;
    }
    return makeView<TextNode>(std::move(props));
}

View LocalizedText(const char* key) {
    return Text(localized(QString::fromUtf8(key)));
}

} // namespace kestrelon
