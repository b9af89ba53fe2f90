/*
 * Shows content through a frame that may be lower than it, and moves it up and down by offset_.
 * layout() works out range_, the height that does not fit, and scrollTo() is the one place that
 * changes offset_, keeping it between 0 and range_. Wheel distances, drags and requests to reveal
 * a rectangle all end there. With a range of 0 the node neither clips, takes drags nor shows a
 * thumb.
 */
#include "ui/ScrollView.h"

#include "ui/Painting.h"
#include "ui/Shapes.h"
#include "ui/tree/ViewTree.h"

#include <QPainter>

#include <algorithm>

namespace kestrelon {

namespace {

constexpr double dragThreshold = 8;
constexpr double thumbWidth = 4;
constexpr double thumbInset = 3;
constexpr double thumbMinLength = 28;
constexpr double thumbReach = 5;

// Scrolling moves the content's picture, not its layout.
class ScrollNode final : public ViewNode {
public:
    struct Props {
        ScrollOptions options;
        bool fitsContent = false;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        if (assign(props_, props)) {
            tree().damageAll();
            setNeedsLayout();
        }
    }

private:
    bool isEmpty() const override { return false; }
    double layoutPriority() const override { return 0; }
    // Content that fits keeps the shadows and focus rings that reach beyond it.
    bool clipsChildren() const override { return range_ > 0; }
    bool isSolidAt(QPointF) const override { return range_ > 0; }
    // Rounded, so that the content moves by whole units, while offset_ itself keeps its fraction.
    QTransform childTransform() const override { return QTransform::fromTranslate(0, -std::round(offset_)); }
    std::optional<ui::Silhouette> silhouette() const override { return std::nullopt; }

    // Leaving the height open lets the content take its ideal one, which may exceed the frame.
    // Fitting content hears the real offer.
    Proposal offerFor(const Proposal& proposal) const {
        return props_.fitsContent ? proposal : Proposal{.width = proposal.width};
    }

    QSizeF measure(const Proposal& proposal) override {
        const QSizeF content = child().sizeThatFits(offerFor(proposal));
        // Offered 600 for content 400 high, a plain scroll view takes 600 and a fitting one 400.
        const double offered = proposal.filled(content).height();
        return {content.width(), props_.fitsContent ? std::min(offered, content.height()) : offered};
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        const Proposal offer = offerFor(proposal);
        child().place(bounds.topLeft(), offer);
        const double overflow = child().sizeThatFits(offer).height() - bounds.height();
        // Less than one unit of overflow counts as none, so rounding cannot make fitting content
        // scroll. The range decides on clipping, hence a repaint is asked for both before and
        // after it changes.
        if (const double range = overflow < 1 ? 0 : overflow; range != range_) {
            setNeedsDisplay();
            range_ = range;
            setNeedsDisplay();
        }
        // Clamps again for the new range: an offset of 500 becomes 300 when the range shrinks to
        // 300.
        scrollTo(offset_);
    }

    bool scrollTo(double offset) {
        if (!assign(offset_, std::clamp(offset, 0.0, range_)))
            return false;
        setNeedsDisplay(frame());
        setNeedsDisplay();
        // Scrolling moves no frame, so nodes that depend on what is in sight, such as a lazy
        // column, have to be told.
        tree().scheduleGeometryUpdate();
        return true;
    }

    bool scrollBy(double distance) override { return scrollTo(offset_ + distance); }

    void reveal(const QRectF& rect) override {
        // Moves as little as possible. In a frame from 0 to 400, a rectangle from 500 to 560 needs
        // an offset of 160. The top is applied last, so it wins when the rectangle is higher than
        // the frame.
        scrollTo(std::min(std::max(offset_, rect.bottom() - frame().bottom()), rect.top() - frame().top()));
    }

    // At an end, a drag beyond it is left to the views around, such as a sheet.
    bool takesDrag(QPointF translation) const override {
        const double distance = translation.y();
        if (isPressOnThumb())
            return distance != 0;
        const bool hasRoom = distance > 0 ? offset_ > 0 : offset_ < range_;
        return hasRoom && std::abs(distance) > std::max(dragThreshold, std::abs(translation.x()));
    }

    void dragMoved(QPointF translation) override {
        // Decided once per drag, since the thumb moves away from the press point as soon as the
        // content scrolls.
        if (!drag_)
            drag_ = {offset_, isPressOnThumb() ? range_ / std::max(1.0, trackLength() - thumb().height()) : -1};
        scrollTo(drag_->startOffset + translation.y() * drag_->gain);
    }

    void dragEnded(QPointF) override { drag_.reset(); }

    bool isPressOnThumb() const {
        const QPointF press = mapFromHost(tree().pointer().pressPoint());
        return hasThumb() && thumb().adjusted(-thumbReach, 0, thumbReach, 0).contains(press);
    }

    bool hasThumb() const { return props_.options.showsIndicators && range_ > 0; }
    double trackLength() const { return frame().height() - 2 * thumbInset; }

    QRectF thumb() const {
        // A frame 400 high with a range of 400 has a track of 394 and a thumb of 394 * 400 / 800 =
        // 197. The position divides by range_, so callers check hasThumb() first.
        const double length = std::max(thumbMinLength, trackLength() * frame().height() / (frame().height() + range_));
        // At the trailing edge, where the content's lines end.
        return {isRightToLeft(environment()) ? frame().left() + thumbInset : frame().right() - thumbInset - thumbWidth,
                frame().top() + thumbInset + (trackLength() - length) * offset_ / range_, thumbWidth, length};
    }

    QRectF inkRect() const override { return frame(); }

    void paint(QPainter& painter) override {
        painter.save();
        if (clipsChildren())
            painter.setClipRect(snappedToPixels(painter, frame()), Qt::IntersectClip);
        paintChildren(painter);
        if (hasThumb())
            painter.fillPath(Capsule().path(thumb()), QColor(128, 128, 128, 140));
        painter.restore();
    }

    struct Drag {
        double startOffset;
        // Change of offset per unit of pointer travel. Content follows the pointer at -1; a thumb
        // with 300 of free track and a range of 600 scrolls at 2.
        double gain;
    };

    Props props_;
    double offset_ = 0;
    double range_ = 0;
    std::optional<Drag> drag_;
};

} // namespace

View ScrollView(const ScrollOptions& options, const View& content) {
    return makeView<ScrollNode>({.options = options}, {content});
}

View ScrollView(const View& content) {
    return ScrollView({}, content);
}

View FittingScrollView(const View& content, const ScrollOptions& options) {
    return makeView<ScrollNode>({.options = options, .fitsContent = true}, {content});
}

} // namespace kestrelon
