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

const ViewNode* findIdentified(const ViewNode& node, const QString& id) {
    if (node.view().identity() == id)
        return &node;
    for (const auto& child : node.children()) {
        if (const ViewNode* found = findIdentified(*child, id))
            return found;
    }
    return nullptr;
}

// Scrolling moves the content's picture, not its layout.
class ScrollNode final : public ViewNode {
public:
    using Props = ScrollOptions;

    void update(const ScrollOptions& options) {
        if (options.scrollTo && options.scrollTo != options_.scrollTo) {
            isSeeking_ = true;
            followGeometry();
        }
        if (assign(options_, options)) {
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
    QTransform childTransform() const override { return QTransform::fromTranslate(0, -std::round(offset_)); }
    std::optional<ui::Silhouette> silhouette() const override { return std::nullopt; }

    QSizeF measure(const Proposal& proposal) override {
        const QSizeF content = child().sizeThatFits({proposal.width, std::nullopt});
        return {content.width(), options_.scrolls ? proposal.filled(content).height() : content.height()};
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        const Proposal offer{proposal.width, std::nullopt};
        child().place(bounds.topLeft(), offer);
        const double overflow = child().sizeThatFits(offer).height() - bounds.height();
        if (const double range = overflow < 1 ? 0 : overflow; range != range_) {
            setNeedsDisplay();
            range_ = range;
            setNeedsDisplay();
        }
        scrollTo(offset_);
    }

    void geometryDidChange() override {
        if (!std::exchange(isSeeking_, false) || !options_.scrollTo)
            return;
        const ViewNode* target = findIdentified(*this, *options_.scrollTo);
        // A body has no frame of its own inside a stack.
        while (target && target->frame().isNull() && !target->children().empty())
            target = target->children().front().get();
        if (target)
            reveal(target->frame());
    }

    bool scrollTo(double offset) {
        if (!assign(offset_, std::clamp(offset, 0.0, range_)))
            return false;
        setNeedsDisplay(frame());
        setNeedsDisplay();
        tree().scheduleGeometryUpdate();
        return true;
    }

    bool scrollBy(double distance) override { return scrollTo(offset_ + distance); }

    void reveal(const QRectF& rect) override {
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
        if (!drag_)
            drag_ = {offset_, isPressOnThumb() ? range_ / std::max(1.0, trackLength() - thumb().height()) : -1};
        scrollTo(drag_->startOffset + translation.y() * drag_->gain);
    }

    void dragEnded(QPointF) override { drag_.reset(); }

    bool isPressOnThumb() const {
        const QPointF press = mapFromHost(tree().pointer().pressPoint());
        return hasThumb() && thumb().adjusted(-thumbReach, 0, thumbReach, 0).contains(press);
    }

    bool hasThumb() const { return options_.showsIndicators && range_ > 0; }
    double trackLength() const { return frame().height() - 2 * thumbInset; }

    QRectF thumb() const {
        const double length = std::max(thumbMinLength, trackLength() * frame().height() / (frame().height() + range_));
        return {frame().right() - thumbInset - thumbWidth,
                frame().top() + thumbInset + (trackLength() - length) * offset_ / range_, thumbWidth, length};
    }

    QRectF inkRect() const override { return options_.scrolls ? frame() : QRectF(); }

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
        double gain;
    };

    ScrollOptions options_;
    double offset_ = 0;
    double range_ = 0;
    std::optional<Drag> drag_;
    bool isSeeking_ = false;
};

} // namespace

View ScrollView(const ScrollOptions& options, const View& content) {
    return makeView<ScrollNode>(options, {content});
}

View ScrollView(const View& content) {
    return ScrollView({}, content);
}

} // namespace kestrelon
