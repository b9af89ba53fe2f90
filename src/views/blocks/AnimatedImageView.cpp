/*
 * Paints a decoded image, choosing the frame from the time passed since the image was set. No
 * frame counter is kept: each paint of an animation asks for the next repaint, so it stops by
 * itself when it is no longer painted.
 */
#include "views/blocks/AnimatedImageView.h"

#include "ui/ImagePainter.h"
#include "ui/ViewNode.h"
#include "views/blocks/ImageDecoder.h"

namespace kestrelon {
namespace {

class AnimatedImageNode final : public ViewNode {
public:
    using Props = DecodedImage;

    void update(const Props& image) {
        // The same frames passed again must not restart the loop.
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

    void paint(QPainter& painter) override { imagePainter_.paint(painter, advanceFrame(), frame()); }

    const QImage& advanceFrame() {
        const qsizetype count = image_.frames.size();
        if (count == 1)
            return image_.frames.constFirst();
        // All frames last equally long. With 4 frames in 1 s, a share is 250 ms; after 1300 ms the
        // index is 5 % 4 = 1, and the next repaint is due in 250 - 50 = 200 ms.
        const auto share = std::chrono::round<std::chrono::microseconds>(image_.duration / count);
        const auto elapsed = Clock::now() - start_;
        repaintAfter(Seconds(share - elapsed % share).count());
        return image_.frames.at(elapsed / share % count);
    }

    DecodedImage image_;
    TimePoint start_;
    ImagePainter imagePainter_;
};

} // namespace

View AnimatedImageView(const DecodedImage& image) {
    return makeView<AnimatedImageNode>(image);
}

} // namespace kestrelon
