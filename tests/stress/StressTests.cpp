// Everything at once: a host, its user, its server and several threads that call the SDK all act at random. The seed
// fixes what each of them does; how the threads interleave is up to the machine.
//
// For more seeds: KESTRELON_STRESS_SEEDS=100-199 stress_tests --gtest_filter='*Stress*'

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/OpenedUrls.h"
#include "harness/QtWarnings.h"
#include "harness/SdkFixture.h"
#include "harness/ViewHarness.h"
#include "platform/BuildSettings.h"
#include "platform/TaskQueue.h"
#include "stress/RestlessCaller.h"
#include "stress/RestlessHost.h"
#include "stress/RestlessServer.h"
#include "stress/RestlessUser.h"

#include <QPushButton>

#include <thread>

namespace kestrelon::test {
namespace {

// A run without failures makes 25 × 3 × 3 = 225 calls from other threads, and takes 25 × 16 = 400
// turns on the main thread.
constexpr int bursts = 25;
constexpr int callingThreads = 3;
constexpr int callsPerBurst = 3;
constexpr int turnsPerBurst = 16;

// Runs the random actors against each other. The main thread takes turns as host, user and caller,
// while the threads of a burst only make SDK calls.
class Storm {
public:
    // Members are initialized in the order of their declaration, so dice_ must stay ahead of
    // host_, which is built from a split of it.
    Storm(quint32 seed, SdkFixture& sdk)
        : dice_(seed), host_(std::make_unique<RestlessHost>(dice_.split())),
          caller_(sdk.options(), [this] { isHostDue_ = true; }) {
        serveAtRandom(sdk.server, dice_.split());
    }

    void burst() {
        std::vector<std::jthread> threads;
        // Each split is made on this thread before the new one starts, so dice_ itself is never
        // used by two threads at once.
        for (int count = 0; count < callingThreads; ++count)
            threads.emplace_back([this, dice = dice_.split()]() mutable {
                for (int call = 0; call < callsPerBurst; ++call)
                    caller_.act(dice);
            });
        // The threads are joined when the vector goes at the end of the burst. No events are
        // processed during that join, so a call that waited for the main thread would hang there.
        for (int turn = 0; turn < turnsPerBurst; ++turn)
            takeTurn();
    }

    // The host's windows go before the SDK or after it.
    void end() {
        // Both orders of teardown get tested; when the windows went first, the later reset does
        // nothing.
        if (dice_.oneIn(2))
            host_.reset();
        caller_.finish();
        EXPECT_TRUE(waitUntil([&] { return !caller_.isAnySdkLeft(); })) << "An SDK outlived its last pointer";
        host_.reset();
        settle();
    }

private:
    void takeTurn() {
        dice_.play({
            {10, [&] { use(host_->frontWindow()); }},
            {4, [&] { host_->act(); }},
            {2, [&] { caller_.act(dice_); }},
            {3,
             [&] {
                 Clock::advance(dice_.pick<TimePoint::duration>({16ms, 100ms, 400ms, 1s, 61s}));
             }},
            {3, [&] { testing::Test::HasFailure() ? void() : settle(); }},
        });
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending here, so without this line the widgets
        // given to deleteLater() would pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The SDK's callback only sets the flag, and the host acts here, once that callback has
        // returned, so it doesn't delete windows underneath it. The flag is cleared first, so a
        // callback that act() itself triggers counts for the next turn. It is a plain bool and
        // must be set on this thread.
        if (std::exchange(isHostDue_, false))
            host_->act();
    }

    void use(QWidget* window) {
        if (window)
            useAtRandom(*window, dice_);
    }

    Dice dice_;
    std::unique_ptr<RestlessHost> host_;
    RestlessCaller caller_;
    bool isHostDue_ = false;
};

// Shows that the storm left nothing broken in the process: a fresh guide can be completed, and
// afterwards a click through the window reaches the host's button again.
void expectThatAGuideStillWorks(SdkFixture& sdk) {
    HostApp host;
    sdk.serve({nudgeJson({stepJson(modalJson(), {buttonJson("Done", "complete")})})});
    sdk.boot();
    sdk.engagement->show("welcome");
    ViewProbe(host).click("Done");
    advanceClock(1s);
    clickThroughWindow(*host.primaryButton);
    EXPECT_EQ(host.primaryClicks, 1);
    // Released here, while the host's window still exists and before the test looks for leftovers.
    sdk.engagement.reset();
}

// Two bare, parentless widgets last as long as the process: Qt's desktop and the shelf for detached views.
QStringList remainingWidgets() {
    QStringList classNames;
    for (const QWidget* widget : QApplication::allWidgets())
        if (widget->parent() || widget->metaObject() != &QWidget::staticMetaObject)
            classNames << widget->metaObject()->className();
    return classNames;
}

QString endOfLog() {
    QStringList lines = loggedMessages();
    // With fewer than 40 lines the position is negative, and mid() returns them all.
    lines = lines.mid(lines.size() - 40);
    for (QString& line : lines)
        line.truncate(160);
    return lines.join('\n');
}

auto seeds() {
    const QString range = qEnvironmentVariable("KESTRELON_STRESS_SEEDS", "1-4");
    // Range() excludes its end, hence the 1 added: "1-4" gives 1, 2, 3 and 4. A single number such
    // as "7" is both first and last section and runs that one seed.
    return testing::Range(range.section('-', 0, 0).toUInt(), range.section('-', -1).toUInt() + 1);
}

class Stress : public testing::TestWithParam<quint32> {};

INSTANTIATE_TEST_SUITE_P(Seed, Stress, seeds(), testing::PrintToStringParamName());

TEST_P(Stress, NothingCrashesHangsOrStaysBehind) {
    qputenv("PATH", "/nowhere"); // A click that sends a bug report must not find the machine's mail client.
    for (const char* error : {"unable to find view with selector", "Failed to perform capture", "Failed to capture",
                              "Failed to update simulation context"})
        allowError(error);
    const QtWarnings warnings;
    const OpenedUrls openedUrls;
    SdkFixture sdk;
    buildSettings().trustedOrigins = {sdk.server.origin()};

    Storm storm(GetParam(), sdk);
    // Stops at the first failed burst, so that the end of the log printed below is close to the
    // cause.
    for (int count = 0; count < bursts && !HasFailure(); ++count)
        storm.burst();
    EXPECT_FALSE(HasFailure()) << "The log ends with:\n" << endOfLog().toStdString();
    storm.end();

    expectThatAGuideStillWorks(sdk);
    // Lets whatever is due within ten seconds finish; a deadline that remains after that counts as
    // a leak.
    advanceClock(10s);
    EXPECT_EQ(remainingWidgets(), QStringList());
    EXPECT_EQ(TaskQueue::earliestDeadline(), std::nullopt) << "A timer is still running";
    EXPECT_EQ(warnings.messages(), QStringList());
}

} // namespace
} // namespace kestrelon::test
