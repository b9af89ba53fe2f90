#include "views/blocks/AnimatedImageView.h"

#include "ui/Painting.h"
#include "ui/ViewNode.h"
#include "views/blocks/ImageDecoder.h"

#include <QPainter>

namespace kestrelon {
namespace {

class AnimatedImageNode final : public ViewNode {
public:
    using Props = DecodedImage;

    void update(const Props& image) {
        if (image.frames.isSharedWith(image_.frames))
            return;
        image_ = image;
        start_ = Clock::now();
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
    QRectF inkRect() const override { return frame(); }
    bool isSolidAt(QPointF) const override { return true; }
    void describe(AccessibilityElements& elements) override { elements.push_back(element(AccessibilityRole::image)); }

    void paint(QPainter& painter) override {
        const QRectF target = snappedToPixels(painter, frame());
        const QSize pixels = painter.deviceTransform().mapRect(target).size().toSize();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, reduced(advanceFrame(), pixels));
        painter.restore();
    }

    const QImage& advanceFrame() {
        const qsizetype count = image_.frames.size();
        if (count == 1)
            return image_.frames.constFirst();
        const auto share = std::chrono::round<std::chrono::microseconds>(image_.duration / count);
        const auto elapsed = Clock::now() - start_;
        repaintAfter(Seconds(share - elapsed % share).count());
        return image_.frames.at(elapsed / share % count);
    }

    // A painter samples four pixels for each one, which makes a large image grainy at a small size.
    const QImage& reduced(const QImage& image, QSize pixels) {
        if (image.width() <= pixels.width() || pixels.isEmpty())
            return image;
        if (assign(reducedKey_, image.cacheKey()) || reduced_.size() != pixels)
            reduced_ = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return reduced_;
    }

    DecodedImage image_;
    TimePoint start_;
    QImage reduced_;
    qint64 reducedKey_ = 0;
};

} // namespace

View AnimatedImageView(const DecodedImage& image) {
    return makeView<AnimatedImageNode>(image);
}

} // namespace kestrelon
