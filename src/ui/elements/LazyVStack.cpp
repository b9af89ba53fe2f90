/*
 * Arranges rows in a column but builds just the first of them, and reports a height that allows
 * for the rest. New rows pass through updateChildren() to rebuild(), which cuts them down to
 * builtCount_. When the sight comes near the end of the built part, geometryDidChange() raises
 * that count and asks for another rebuild.
 */
#include "ui/elements/StackNode.h"

#include <algorithm>

namespace kestrelon {

namespace {

constexpr size_t rowsPerBatch = 16;
constexpr double lookAhead = 300;

// Builds the rows from the top down to a little below what has ever been in sight, and estimates the rest.
class LazyColumnNode final : public ui::StackNode {
public:
    void updateChildren(const Views& rows) override {
        // Rows that arrive at the top must not push built ones, and their state, out at the bottom.
        if (!rows_.empty() && rows.size() > rows_.size())
            builtCount_ += std::min(rows.size() - rows_.size(), rowsPerBatch);
        if (rows.size() != rows_.size())
            setNeedsLayout();
        rows_ = rows;
        followGeometry();
        rebuild();
    }

private:
    void rebuild() override {
        builtCount_ = std::min(std::max(builtCount_, rowsPerBatch), rows_.size());
        setChildren({rows_.begin(), rows_.begin() + static_cast<ptrdiff_t>(builtCount_)}, environment());
    }

    QSizeF measure(const Proposal& proposal) override {
        const QSizeF built = StackNode::measure({proposal.width, std::nullopt});
        // With 16 of 100 rows built and 640 high, the share is 0.16 and the estimate 640 / 0.16 =
        // 4000.
        return {built.width(), built.height() / builtShare()};
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        StackNode::layout(bounds, {proposal.width, std::nullopt});
    }

    void geometryDidChange() override {
        const QRectF visible = visiblePart(frame());
        if (builtCount_ == rows_.size() || (visible.isEmpty() && !frame().isEmpty()))
            return;
        const double needed = mapFromHost(visible.bottomLeft()).y() + lookAhead - frame().top();
        // Turns the estimate back into the built height: 4000 * 0.16 = 640.
        if (needed > frame().height() * builtShare()) {
            const double neededShare = frame().isEmpty() ? 0 : std::min(needed / frame().height(), 1.0);
            // A long jump is caught up with in one go: 2000 needed of 4000 asks for 50 of 100
            // rows, more than 16 + 16.
            builtCount_ = std::max(builtCount_ + rowsPerBatch,
                                   static_cast<size_t>(neededShare * static_cast<double>(rows_.size())));
            setNeedsRebuild();
        }
    }

    double builtShare() const {
        return children().empty() ? 1 : static_cast<double>(children().size()) / static_cast<double>(rows_.size());
    }

    Views rows_;
    size_t builtCount_ = 0;
};

} // namespace

View LazyVStack(const StackOptions& options, Views rows) {
    return makeView<LazyColumnNode>(options, std::move(rows));
}

} // namespace kestrelon
