#pragma once

#include "platform/TaskQueue.h"
#include "support/Published.h"

#include <QSet>
#include <QString>

#include <variant>

namespace kestrelon {

// Types the texts of one nudge one after another, in the order they register. Nothing is typed before the presenter
// calls start() or scheduleNext(). However an item leaves the queue, its text ends up shown in full. Main thread only.
class TextAnimationCoordinator {
public:
    struct AnimationItem {
        QString identifier;
        // Reveals the text, then calls the completion. A completion that comes late, or twice, is ignored.
        std::function<void(Task completion)> animation;
        // Stops the animation, if it runs, and shows the whole text.
        Task showInFull;
    };

    // False from the moment an item starts until the queue has run out.
    Published<bool> areAnimationsComplete{true};
    // Called once, and dropped, when a run finds no item left. It may destroy the coordinator.
    Task onAllAnimationsComplete;

    // An item takes the place of one with the same identifier. A text that has been shown is not typed again.
    void register_(AnimationItem item);
    // The queue does not count as run out while a registration is on its way.
    void registerAfter(Seconds delay, AnimationItem item);

    // Runs if there is anything to run, and finishes after half a second if nothing has registered by then.
    void start();
    // Runs the next item, or finishes, on the next turn of the main queue.
    void scheduleNext();
    // Shows what is left in full, drops the handler uncalled and waits for the next start.
    void reset();

    // True while the queue holds an item that has not finished.
    bool hasPendingItems() const { return currentIndex_ < animationQueue_.size(); }
    bool isAnimating() const { return currentRun_ != nullptr; }
    bool hasShown(const QString& identifier) const { return shownIdentifiers_.contains(identifier); }

private:
    using Token = std::shared_ptr<std::monostate>;

    static Task whileAlive(const Token& token, Task task);

    void resumeIfPending();
    void runNext();
    void completeCurrentItem();
    void finish();

    std::vector<AnimationItem> animationQueue_;
    std::size_t currentIndex_ = 0;
    QSet<QString> shownIdentifiers_;
    int expectedCount_ = 0;
    bool startRequested_ = false;
    // The queue ended by itself, so the nudge is still in sight and a latecomer needs no new start.
    bool hasRunOut_ = false;
    Token currentRun_;
    const Token lifetime_ = std::make_shared<std::monostate>();
};

} // namespace kestrelon
