#pragma once

#include "ui/HostingView.h"

namespace kestrelon {

struct CardNudgeContent;

// Draws the card that is published for a declared anchor. It takes the width that it is given and sets its own height.
class CardEmbedContentView final : public HostingView {
public:
    explicit CardEmbedContentView(QWidget* parent);

    // The views of a step keep their state for as long as the content is of that step.
    void setContent(const CardNudgeContent& content);
    // Leaves its parent at once and is deleted later, so the card's own button may be what calls this.
    void retire();

    // Of the content shown; none before the first.
    std::optional<qint64> variantId() const { return variantId_; }

private:
    void fitHeight();

    Subscription dismissGesture_;
    std::optional<qint64> variantId_;
};

} // namespace kestrelon
