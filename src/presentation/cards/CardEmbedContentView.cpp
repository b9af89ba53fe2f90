/*
 * Shows one step of a card in a widget that takes its width from outside and fixes its own height.
 * setContent builds the step's view, frames it by its CardLayout and ties the tap and Escape
 * handling to that content. Each later change of the ideal size runs fitHeight again. retire drops
 * these ties before the widget leaves its parent.
 */
#include "presentation/cards/CardEmbedContentView.h"

#include "platform/host/Views.h"
#include "presentation/NudgeEscape.h"
#include "presentation/NudgeView.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/cards/CardEmbedKeyboardDismiss.h"
#include "presentation/cards/CardLayout.h"
#include "presentation/cards/CardNudgeContent.h"
#include "surveys/NudgeKeyboardEditingState.h"

namespace kestrelon {
namespace {

// In the order of `CardAlignment`.
constexpr std::array alignments{Alignment::leading, Alignment::center, Alignment::trailing};

// The order counts: the card gets its size, then its margin, and the outermost frame fills the
// width so that the alignment has room to act. A fixed width of 300 with margins of 10 takes at
// most 320.
View framed(const View& card, const CardLayout& layout) {
    // As a maximum, a fixed width gives way where the anchor is narrower.
    return card.frame({.height = layout.fixedHeight, .maxWidth = layout.fixedWidth, .alignment = Alignment::top})
        .padding(QMarginsF(layout.margin))
        .frame({.maxWidth = infinity, .alignment = alignments.at(static_cast<size_t>(layout.alignment))});
}

} // namespace

CardEmbedContentView::CardEmbedContentView(QWidget* parent) : HostingView({}, parent) {
    setTag(this, nudgeContainerTag);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The parent must not be null: its width serves until a layout sets another.
    resize(parent->width(), 0);
    onIdealSizeChange = [this](QSizeF) { fitHeight(); };
}

void CardEmbedContentView::setContent(const CardNudgeContent& content) {
    const NudgeRenderRequest& request = content.request;
    const View step = content.context.wrap(NudgeView{content.engagement}, request);
    setRootView(framed(step, CardLayout(content.card()))
                    .id(QString("%1/%2").arg(request.nudge.variantId).arg(request.stepIndex)));
    dismissGesture_ = CardEmbedKeyboardDismiss::installDismissGesture(this, content.context.keyboardEditingState);
    variantId_ = request.nudge.variantId;
    // The nudge and the context are copies and may outlast `content`; the engagement is a
    // reference and must outlive this handler.
    onEscape = [this, &engagement = content.engagement, nudge = request.nudge, context = content.context] {
        kestrelon::escape({.nudge = nudge,
                           .focusWindow = *window(),
                           .view = this,
                           .editingState = context.keyboardEditingState.get(),
                           .dismiss = [&] { engagement.dismissNudge(nudge); }});
    };
    fitHeight();
}

void CardEmbedContentView::retire() {
    dismissGesture_.cancel();
    // Emptying the root view may change the ideal size, which must no longer reach fitHeight.
    onIdealSizeChange = nullptr;
    onEscape = nullptr;
    setRootView({});
    removeFromSuperview(this);
    deleteLater();
}

void CardEmbedContentView::fitHeight() {
    // A negative height becomes 0, and one beyond Qt's limit for widgets is cut to that limit.
    setFixedHeight(std::clamp(heightForWidth(width()), 0, QWIDGETSIZE_MAX));
}

} // namespace kestrelon
