#include "engine/bridges/DelegateCalls.h"

#include <kestrelon/KestrelonLogger.h>

#include <deque>
#include <mutex>

namespace kestrelon::EngineOutbox {
namespace {

struct Letter {
    Task work;
    std::function<bool()> isReady;
};

struct Outbox {
    std::mutex mutex;
    std::deque<Letter> letters;
};

// Never destroyed: the engine may still send while the process ends.
Outbox& outbox() {
    static auto* const shared = new Outbox;
    return *shared;
}

// Runs what is ready, from the first on, and stops at the first that is not. Each sending and each wake posts one
// such run, so that the work that becomes ready is run by a later one.
void deliver() {
    Outbox& box = outbox();
    while (true) {
        Task work;
        {
            const std::lock_guard lock(box.mutex);
            if (box.letters.empty() || (box.letters.front().isReady && !box.letters.front().isReady()))
                return;
            work = std::move(box.letters.front().work);
            box.letters.pop_front();
        }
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

void send(Task work, std::function<bool()> isReady) {
    {
        const std::lock_guard lock(outbox().mutex);
        outbox().letters.push_back({std::move(work), std::move(isReady)});
    }
    MainQueue::post(deliver);
}

void wake() {
    MainQueue::post(deliver);
}

} // namespace kestrelon::EngineOutbox
