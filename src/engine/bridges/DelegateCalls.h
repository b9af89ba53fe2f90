#pragma once

#include "engine/EngineDelegate.h"
#include "platform/MainQueue.h"

namespace kestrelon {

// What the engine sends to the main thread, which runs it from the main queue in the order in which it was sent. Work
// may wait for what another thread makes for it, such as a large theme that the background queue prepares: whatever
// was sent after it waits too, so that a render and then a close of the same step arrive in that order. Any thread.
namespace EngineOutbox {

// What a render or close of a nudge supersedes: a render of the same nudge that has not run yet is dropped, since it
// would only be replaced. A render may be superseded in its turn, a close not.
struct Supersedes {
    qint64 variantId = 0;
    bool isRender = false;
    // When given, set before the work can run to whether it took the place of a render that was dropped.
    std::shared_ptr<bool> hasDroppedRender = {};
};

// `isReady`, when given, is asked on the main thread, under the outbox's lock, and must answer at once. The work runs
// once it answers true and all that was sent before has run.
void send(Task work, std::function<bool()> isReady = {}, std::optional<Supersedes> supersedes = std::nullopt);
// For whoever has made an `isReady` true: the main queue looks again.
void wake();

} // namespace EngineOutbox

// Runs the work from the main queue, in the engine's order, unless the delegate has gone by then. Whatever acts for the
// engine goes this way, so that none of it runs once the SDK has let go of the engine, however long it waited.
inline void postToDelegate(std::weak_ptr<EngineDelegate> delegate, std::function<void(EngineDelegate&)> work,
                           std::function<bool()> isReady = {},
                           std::optional<EngineOutbox::Supersedes> supersedes = std::nullopt) {
    EngineOutbox::send(
        [delegate = std::move(delegate), work = std::move(work)] {
            if (const auto target = delegate.lock())
                work(*target);
        },
        std::move(isReady), supersedes);
}

} // namespace kestrelon
