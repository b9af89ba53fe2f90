#pragma once

#include "platform/TaskQueue.h"

#include <QString>

namespace kestrelon {

class PresentationEngagement;
struct CardNudgeContent;
struct NudgeRenderRequest;

// One variant's card in an anchor that the host declares. It waits until the anchor is registered, and is then
// published there. Destroying it withdraws its content, but not that of a card which has taken the anchor since.
class FrameRoutedCard {
public:
    FrameRoutedCard(PresentationEngagement& engagement, QString anchor);
    ~FrameRoutedCard();
    Q_DISABLE_COPY_MOVE(FrameRoutedCard)

    const QString& anchor() const { return anchor_; }

    // Shows this card step in place of the one before, or keeps it until the anchor registers. The completion, if
    // there is one, is due when the text has been typed, also if the anchor has left the screen meanwhile.
    void show(const NudgeRenderRequest& request, Task onAnimationsComplete);
    bool isPublished() const { return publishedAt_.has_value(); }

    // True for a second after each publication: a close-step that comes so soon was meant for the step before.
    bool isInCloseStepGraceInterval() const;

private:
    void publishIfRegistered();

    PresentationEngagement& engagement_;
    const QString anchor_;
    std::shared_ptr<const CardNudgeContent> content_;
    std::optional<TimePoint> publishedAt_;
    Subscription registrations_;
};

} // namespace kestrelon
