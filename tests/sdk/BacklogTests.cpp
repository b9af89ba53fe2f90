// Calls that do not wait for the engine, when the engine cannot keep up with them, and when the host lets go.

#include "RecordingSdk.h"

#include <semaphore>
#include <thread>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class Backlog : public RecordingSdk {
protected:
    // The engine's functions that are named report their own calls to the host, which lives longer than the engine.
    Backlog() {
        make();
        // The integration may be called from another thread than the test's, hence the lock around
        // seen.
        sdk->boot(KestrelonBootOptions("a", std::nullopt, {[this](const QString& type, const QVariantMap&) {
                                           const std::lock_guard lock(mutex);
                                           seen << type;
                                       }}));
        // report reaches the host through the integration in the arguments that lastArguments
        // kept, so the boot has to come first.
        run("globalThis.report = (type) => lastArguments['engagement.boot'][0].integrations[0].track({event_type: "
            "type})");
        define("engagement.forwardEvent", "(event) => report(String(event.round))");
        for (const QString name : {"engagement.enable", "engagement.qv.show", "engagement.shutdown"})
            define(name, "(...args) => report(['" + name + "', ...args].join(' '))");
        takeCalls();
    }

    QStringList reported() const {
        const std::lock_guard lock(mutex);
        return seen;
    }

    mutable std::mutex mutex;
    QStringList seen;
};

TEST_F(Backlog, AFloodWaitsForTheEngineInsteadOfPilingUpAndLosesNothing) {
    constexpr int limit = KestrelonEngagementImpl::backlogLimit;
    std::binary_semaphore isBusy(0);
    // Holds the engine until the release below, so the events of the flood can only queue up.
    sdk->contextManager().performAsync([&](JSContext&) { isBusy.acquire(); });
    std::atomic<int> made = 0;
    std::jthread flood([&] {
        for (int round = 0; round < 3 * limit; ++round, ++made)
            sdk->forwardEvent({{"round", round}});
    });
    ASSERT_TRUE(waitUntil([&] { return made >= limit; }));
    // made is raised after forwardEvent returns, so the call that blocks is not counted: the count
    // stops at the limit though the loop wants three times as many.
    EXPECT_EQ(made, limit);

    isBusy.release();
    // The join comes before settle, since until then the thread may still be adding events.
    flood.join();
    settle();
    QStringList rounds;
    for (int round = 0; round < 3 * limit; ++round)
        rounds << QString::number(round);
    EXPECT_THAT(reported(), ElementsAreArray(rounds));
}

TEST_F(Backlog, ReleasingTheSdkLeavesWhatCameBeforeToItsThreadsInOrder) {
    std::binary_semaphore isBusy(0);
    bool wasReleasedInTime = false;
    // The time limit keeps the test from hanging: if the reset below waited for the engine, the
    // semaphore would stay shut for 20 s and the flag false.
    sdk->contextManager().performAsync([&](JSContext&) { wasReleasedInTime = isBusy.try_acquire_for(20s); });
    sdk->enable();
    sdk->show("a", 1);
    sdk->shutdown();
    const std::weak_ptr facade = sdk->weak_from_this();
    sdk.reset();

    isBusy.release();
    // The fixture's pointer is gone, but the SDK may live on until its threads have worked off the
    // calls, so its end is awaited.
    ASSERT_TRUE(waitUntil([&] { return facade.expired(); }));
    EXPECT_TRUE(wasReleasedInTime) << "Releasing waited for the engine";
    EXPECT_THAT(reported(), ElementsAre("engagement.enable", "engagement.qv.show a 1", "engagement.shutdown"));
}

} // namespace
} // namespace kestrelon::test
