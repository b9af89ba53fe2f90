/*
 * Holds the content of one step and hands it to the shared registry once its anchor is registered.
 * show publishes at once if it can; otherwise the content waits, and the registry's signal
 * publishes it later. publishedAt_ tells these two states apart and also starts the grace
 * interval.
 */
#include "presentation/cards/FrameRoutedCard.h"

#include "presentation/cards/CardNudgeContent.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

constexpr Seconds frameCardCloseStepGraceInterval = 1s;

FrameViewRegistry& registry() {
    return FrameViewRegistry::shared();
}

} // namespace

FrameRoutedCard::FrameRoutedCard(PresentationEngagement& engagement, QString anchor)
    : engagement_(engagement), anchor_(std::move(anchor)) {
    registrations_ = registry().onFrameRegistered.connect([this](const QString& registered) {
        // A second view that registers the same anchor must not publish again, as that would
        // restart the text and the grace interval.
        if (registered == anchor_ && content_ && !isPublished())
            publishIfRegistered();
    });
}

FrameRoutedCard::~FrameRoutedCard() {
    if (!content_)
        return;
    content_->context.textAnimationCoordinator->reset();
    if (registry().lastPublishedContent(anchor_) == content_)
        registry().publish(anchor_, nullptr);
}

void FrameRoutedCard::show(const NudgeRenderRequest& request, Task onAnimationsComplete) {
    const bool isSameStep = content_ && content_->request.stepIndex == request.stepIndex;
    if (content_ && !isSameStep)
        content_->context.textAnimationCoordinator->reset();
    // Showing step 2 again keeps its context, and with it the answers given so far; step 3 starts
    // with a new one.
    const StepContext context = isSameStep ? content_->context : StepContext(request);
    context.textAnimationCoordinator->onAllAnimationsComplete = std::move(onAnimationsComplete);
    content_ = std::make_shared<CardNudgeContent>(CardNudgeContent{engagement_, request, context});
    // The new content counts as waiting until it is published itself. With the old time left in
    // place, the signal's handler would pass it over.
    publishedAt_.reset();
    publishIfRegistered();
}

void FrameRoutedCard::publishIfRegistered() {
    if (!registry().isRegistered(anchor_))
        return;
    publishedAt_ = Clock::now();
    content_->context.textAnimationCoordinator->start();
    registry().publish(anchor_, content_);
}

bool FrameRoutedCard::isInCloseStepGraceInterval() const {
    // False before the first publication, true after 0.4 s and false again from 1 s on.
    return publishedAt_ && Clock::now() - *publishedAt_ < frameCardCloseStepGraceInterval;
}

} // namespace kestrelon
