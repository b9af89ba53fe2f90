#include "views/shared/FittingScrollView.h"

#include "ui/ScrollView.h"
#include "ui/ViewNode.h"

namespace kestrelon {

namespace {

// Decides within one layout pass, so the content is built once and never shown at a provisional height.
class AtMostIdealHeightNode final : public ViewNode {
public:
    struct Props {};

    void update(const Props&) {}

private:
    QSizeF measure(const Proposal& proposal) override {
        const QSizeF ideal = child().sizeThatFits({.width = proposal.width});
        return {ideal.width(), std::min(ideal.height(), proposal.height.value_or(infinity))};
    }

    void layout(const QRectF& bounds, const Proposal& proposal) override {
        child().place(bounds.topLeft(), {.width = proposal.width, .height = bounds.height()});
    }
};

} // namespace

View FittingScrollView(const View& content) {
    return makeView<AtMostIdealHeightNode>({}, {ScrollView({.showsIndicators = false}, content)});
}

} // namespace kestrelon
