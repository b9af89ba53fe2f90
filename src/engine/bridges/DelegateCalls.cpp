#include "engine/bridges/DelegateCalls.h"

#include <kestrelon/KestrelonLogger.h>

#include <QElapsedTimer>

#include <deque>
#include <mutex>
#include <unordered_map>

namespace kestrelon::EngineOutbox {
namespace {

// How long one turn of the main thread runs the engine's work before it lets the host's events in: an engine that
// sends thousands of renders at once holds up no turn by more than this and the work under way.
constexpr qint64 turnBudgetMs = 20;

struct Letter {
    Task work; // empty once a later letter has replaced it
    std::function<bool()> isReady;
    std::optional<qint64> renderOf;
};

struct Outbox {
    std::mutex mutex;
    std::deque<Letter> letters;
    // The number of the first letter since the start, and for each nudge the number of its render that waits.
    std::uint64_t firstNumber = 0;
    std::unordered_map<qint64, std::uint64_t> waitingRenders;
    // One run at a time is posted: the main queue runs many tasks in a turn, and each run would take a turn's budget.
    bool isDeliveryPosted = false;
};

// Never destroyed: the engine may still send while the process ends.
Outbox& outbox() {
    static auto* const shared = new Outbox;
    return *shared;
}

void deliver();

void postDelivery(Outbox& box) {
    bool mustPost = false;
    {
        const std::lock_guard lock(box.mutex);
        mustPost = !std::exchange(box.isDeliveryPosted, true);
    }
    if (mustPost)
        MainQueue::post(deliver);
}

// Runs what is ready, from the first on, and stops at the first that is not. Each sending and each wake posts such a
// run unless one is posted already, so that the work that becomes ready is run by a later one. A run that has used up
// its turn posts another for the rest, behind what the host has waiting.
void deliver() {
    Outbox& box = outbox();
    {
        const std::lock_guard lock(box.mutex);
        box.isDeliveryPosted = false;
    }
    QElapsedTimer turn;
    turn.start();
    while (true) {
        Task work;
        {
            const std::lock_guard lock(box.mutex);
            if (box.letters.empty())
                return;
            Letter& first = box.letters.front();
            if (first.work && first.isReady && !first.isReady())
                return;
            if (turn.hasExpired(turnBudgetMs)) {
                if (!std::exchange(box.isDeliveryPosted, true))
                    MainQueue::post(deliver);
                return;
            }
            if (first.renderOf) {
                const auto waiting = box.waitingRenders.find(*first.renderOf);
                if (waiting != box.waitingRenders.end() && waiting->second == box.firstNumber)
                    box.waitingRenders.erase(waiting);
            }
            work = std::move(first.work);
            box.letters.pop_front();
            ++box.firstNumber;
        }
        if (!work)
            continue;
        try {
            work();
        } catch (const std::exception& error) {
            logger()->error(QString("Work that the engine sent to the main thread failed: ") + error.what());
        } catch (...) {
            logger()->error("Work that the engine sent to the main thread failed");
        }
    }
}

} // namespace

// What a replaced render holds, such as its nudge, is let go of after the lock, on the sending thread.
void send(Task work, std::function<bool()> isReady, std::optional<Supersedes> supersedes) {
    Letter replaced;
    {
        Outbox& box = outbox();
        const std::lock_guard lock(box.mutex);
        const std::uint64_t number = box.firstNumber + box.letters.size();
        if (supersedes) {
            const auto waiting = box.waitingRenders.find(supersedes->variantId);
            if (waiting != box.waitingRenders.end()) {
                Letter& earlier = box.letters[waiting->second - box.firstNumber];
                replaced = std::exchange(earlier, Letter{.renderOf = earlier.renderOf});
                box.waitingRenders.erase(waiting);
            }
            if (supersedes->isRender)
                box.waitingRenders.emplace(supersedes->variantId, number);
            if (supersedes->hasDroppedRender)
                *supersedes->hasDroppedRender = bool(replaced.work);
        }
        box.letters.push_back(
            {std::move(work), std::move(isReady),
             supersedes && supersedes->isRender ? std::optional(supersedes->variantId) : std::nullopt});
    }
    postDelivery(outbox());
}

void wake() {
    postDelivery(outbox());
}

} // namespace kestrelon::EngineOutbox
