/*
 * Wraps a view in a layout node that replaces a height offer too small to read in with no height
 * limit, and passes other offers on unchanged. Measuring and placing use the same choice, so the
 * content is placed as it was measured.
 */
#include "views/shared/ReadableHeight.h"

#include "ui/ViewNode.h"

namespace kestrelon {

namespace {

class ReadableHeightNode final : public ViewNode {
public:
    struct Props {
        double height = 0;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        if (assign(height_, props.height))
            setNeedsLayout();
    }

private:
    // With a readable height of 120 and an offer of 80, content that wants 200 gets no limit and
    // takes 200, while content that wants 60 keeps the offer of 80.
    Proposal offerFor(const Proposal& proposal) {
        if (!proposal.height || *proposal.height >= height_)
            return proposal;
        // Content shorter than a readable height fits in the offer, or is cut as before.
        const Proposal ideal{.width = proposal.width};
        return child().sizeThatFits(ideal).height() > *proposal.height ? ideal : proposal;
    }

    QSizeF measure(const Proposal& proposal) override { return child().sizeThatFits(offerFor(proposal)); }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        child().place(bounds.topLeft(), offerFor(proposal));
    }

    double height_ = 0;
};

} // namespace

View readableHeight(const View& content, double height) {
    return makeView<ReadableHeightNode>({height}, {content});
}

} // namespace kestrelon
