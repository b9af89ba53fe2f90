/*
 * Puts a Markdown text on screen, in full or as the part typed so far. The node keeps a document
 * of the whole text, which gives the size and the links, and a second one only while a different
 * text is shown. Changes of text or style rewrite the whole document, and so does each image that
 * arrives. Links become child nodes for keyboard and screen readers, while taps are looked up in
 * the document that is currently painted.
 */
#include "views/blocks/MarkdownView.h"

#include "ui/Painting.h"
#include "ui/ViewNode.h"
#include "views/blocks/ImageLoader.h"
#include "views/blocks/MarkdownDocument.h"

#include <QPainter>

namespace kestrelon {
namespace {

// Italics and accents reach a little beyond their line.
constexpr QMarginsF overhang(3, 3, 3, 3);

// A plain left alignment is Qt's for each paragraph's own direction; the layout's edges are absolute.
Qt::Alignment toQt(TextAlignment alignment, Qt::LayoutDirection layoutDirection) {
    // Leading in a layout that runs from the right is the absolute right edge, whatever the
    // direction of the paragraph.
    const bool isRightToLeft = layoutDirection == Qt::RightToLeft;
    switch (alignment) {
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::leading:
        return Qt::AlignAbsolute | (isRightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    case TextAlignment::trailing:
        return Qt::AlignAbsolute | (isRightToLeft ? Qt::AlignLeft : Qt::AlignRight);
    case TextAlignment::natural:
        break;
    }
    return Qt::AlignLeft;
}

// Stands over a link for the keyboard and for screen readers. The pointer finds links by itself.
class LinkNode final : public ViewNode {
public:
    struct Props {
        QString label;
        Callback open;
    };

    void update(const Props& props) { props_ = props; }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
    bool isEmpty() const override { return false; }
    bool isFocusable() const override { return isEnabled(); }
    // Calls a copy, because opening a link may update or remove this node and with it the stored
    // callback.
    void activate() override { Callback(props_.open)(); }
    void describe(AccessibilityElements& elements) override {
        elements.push_back(element(AccessibilityRole::link, props_.label));
    }

    Props props_;
};

class MarkdownNode final : public ViewNode {
public:
    using Props = MarkdownOptions;

    // Writing the whole text also writes the part, so a new part alone matters only when text and
    // style are unchanged. That is the usual case during typing, and it asks for a repaint but no
    // new layout.
    void update(const Props& props) {
        const MarkdownStyle style{props.theme,
                                  toQt(environment().get<TextAlignmentKey>(), environment().get<LayoutDirectionKey>()),
                                  environment().get<LineSpacingKey>()};
        const bool isRestyled = assign(style_, style);
        const bool hasNewText = assign(text_, props.text);
        const bool hasNewPart = assign(shownText_, props.shownText.value_or(props.text));
        onLink_ = props.onLink;
        if (!whole_ || isRestyled || hasNewText)
            writeWhole();
        else if (hasNewPart)
            writePart();
    }

private:
    MarkdownDocument& shown() const { return part_ ? *part_ : *whole_; }
    // A part is laid out as narrow as its own lines allow, not over the whole frame. Painting and
    // link lookup must both use this width, or taps would miss the links as drawn.
    double shownWidth() const { return part_ ? part_->sizeFor(frame().width()).width() : frame().width(); }

    // Images that have arrived are passed in again, so a rewrite keeps them. A measuring copy
    // starts no downloads.
    void writeWhole() {
        whole_ = std::make_unique<MarkdownDocument>(text_, style_, images_);
        writePart();
        setNeedsLayout();
        if (!environment().isMeasuring())
            loadImages();
    }

    // No second document is needed when the shown text equals the whole one; `part_` is then null
    // and `whole_` is painted.
    void writePart() {
        part_ = shownText_ == text_ ? nullptr : std::make_unique<MarkdownDocument>(shownText_, style_, images_);
        setNeedsDisplay();
    }

    void loadImages() {
        // An entry stays after its load has ended, even a failed one, so each source is requested
        // once. Without this check, the rewrite in the completion below would start the same
        // download again.
        for (const QString& source : whole_->imageSources())
            if (!downloads_.contains(source))
                downloads_[source] = loadImage(QUrl(source), [this, source](const ImageResult& result) {
                    // Only the first frame is used, so an animation stands still here. A failed
                    // load stores a null image.
                    images_[source] = result.image.frames.value(0);
                    writeWhole();
                    setNeedsRebuild();
                });
    }

    void updateChildren(const Views&) override { rebuild(); }

    void rebuild() override {
        // While a part is shown there are no link nodes, as the links of the whole text may lie
        // where nothing has been typed yet. The order of the nodes follows `links()`, which the
        // layout relies on.
        Views links;
        if (!part_)
            for (const MarkdownDocument::Link& link : whole_->links())
                links.push_back(makeView<LinkNode>({whole_->plainText(link), opener(link.address)}));
        setChildren(links, environment());
    }

    // Copies the handler and the address, so the callback does not depend on this node. It does
    // nothing for an invalid address or without a handler.
    Callback opener(const QString& address) const {
        return [onLink = onLink_, url = QUrl(address)] {
            if (onLink && url.isValid())
                onLink(url);
        };
    }

    QString linkAt(QPointF point) const { return shown().linkAt(point - frame().topLeft(), shownWidth()); }

    // Measures the whole text even while a part is shown, so the view does not grow during typing.
    QSizeF measure(const Proposal& proposal) override { return whole_->sizeFor(proposal.width); }
    bool isEmpty() const override { return false; }
    // The document has placed the links already, each paragraph in its own direction.
    bool mirrorsLayout() const override { return false; }

    void layout(const QRectF& bounds, const Proposal&) override {
        const auto& links = whole_->links();
        // A rewritten document may have more or fewer links than there are nodes until the next
        // rebuild, and none have nodes while a part is shown. The smaller count keeps both indexes
        // in range.
        for (std::size_t index = 0; index < std::min(children().size(), links.size()); ++index) {
            const QRectF rect = whole_->linkRect(links[index], bounds.width());
            children()[index]->place(bounds.topLeft() + rect.topLeft(), Proposal::exactly(rect.size()));
        }
    }

    QRectF inkRect() const override { return frame() + overhang; }

    void paint(QPainter& painter) override {
        painter.save();
        // Clips to the frame plus its overhang, so that slanted or accented glyphs at the edges
        // are not cut off.
        painter.setClipRect(inkRect(), Qt::IntersectClip);
        painter.translate(snappedToPixels(painter, frame()).topLeft());
        shown().paint(painter, shownWidth());
        painter.restore();
    }

    bool isSolidAt(QPointF) const override { return true; }
    // Only points on a link take a tap; elsewhere the node declines it.
    bool takesTapAt(QPointF point) const override { return isEnabled() && !linkAt(point).isEmpty(); }

    void tap(QPointF point) override {
        if (const QString address = linkAt(point); !address.isEmpty())
            opener(address)();
    }

    void describe(AccessibilityElements& elements) override {
        // Describes the text as shown, so during typing it is the part typed so far. The links
        // follow as elements of their own.
        if (const QString label = shown().plainText(); !label.isEmpty())
            elements.push_back(element(AccessibilityRole::text, label));
        for (const auto& link : children())
            link->describe(elements);
    }

    QString text_;
    QString shownText_;
    MarkdownStyle style_;
    std::function<void(const QUrl&)> onLink_;
    MarkdownImages images_;
    std::unique_ptr<MarkdownDocument> whole_;
    std::unique_ptr<MarkdownDocument> part_;
    // Declared last and so destroyed first, which ends the loads before the members that their
    // completions write to are gone.
    std::map<QString, Subscription> downloads_;
};

} // namespace

View MarkdownView(MarkdownOptions options) {
    return makeView<MarkdownNode>(std::move(options));
}

} // namespace kestrelon
