// An event or a click that many nudges listen for, and a refresh while many are due. The engine asks them a few at a
// time, answers the calls that come meanwhile, and comes to what asking them all at once would have come to.

#include "engine/ContextManager.h"
#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QJsonArray>

#include <mutex>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

constexpr int crowdSize = 300;

QJsonObject trigger(const QString& type, const QJsonObject& data = {}) {
    return {{"type", type}, {"data", data}, {"conditions", QJsonArray()}};
}

const QJsonObject checkout = trigger("analytics_event", {{"event", "Checkout"}});

// A nudge of one step that may start only on `screen`.
QJsonObject listener(qint64 id, const QJsonObject& triggerConfig, const QString& screen,
                     const QJsonObject& formFactor = modalJson()) {
    const QJsonObject rule{{"matchType", "exact"}, {"url", screen}, {"isExclude", false}};
    return nudgeJson({stepJson(formFactor, {markdownJson("Hello"), buttonJson("Next")})},
                     {{"variantId", id},
                      {"flagKey", QString("nudge-%1").arg(id)},
                      {"triggerConfig", triggerConfig},
                      {"pageTargeting", QJsonObject{{"conditions", QJsonArray()}, {"configs", QJsonArray{rule}}}}});
}

// Listeners of "Checkout" that may not start on the screen "Home", each variant id its place in the list plus one,
// with `others` in their places.
QJsonArray crowd(const QMap<int, QJsonObject>& others, const QJsonObject& triggerConfig = checkout,
                 int size = crowdSize) {
    QJsonArray nudges;
    for (int index = 0; index < size; ++index)
        nudges.append(others.value(index, listener(index + 1, triggerConfig, "Elsewhere")));
    return nudges;
}

// Booted on the screen "Home", with an engine whose clock runs 7 ms at each reading: it asks a listener or two a turn.
void bootHurried(SdkFixture& sdk) {
    sdk.boot();
    sdk.engagement->screen("Home");
    settle();
    sdk.facade().contextManager().evaluate(
        "(() => { const now = Date.now; let readings = 0; Date.now = () => now() + 7 * ++readings; })()");
}

// Posts the script to the engine behind what is already posted, without waiting for it.
void post(SdkFixture& sdk, const QString& script) {
    sdk.facade().contextManager().evaluateAsync(script);
}

class Answer {
public:
    // Asks the engine for the script's value behind what is already posted, without waiting for it.
    Answer(SdkFixture& sdk, const QString& script) {
        sdk.facade().contextManager().evaluateAsync(script, [this](const auto& value, const auto&) {
            const std::lock_guard lock(mutex_);
            text_ = value ? value->toString() : std::nullopt;
        });
    }

    std::optional<QString> text() const {
        const std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<QString> text_;
};

QList<qint64> viewedVariants(const SdkFixture& sdk) {
    QList<qint64> variants;
    for (const SdkFixture::Event& event : sdk.events("[Lumivo] Nudge Viewed"))
        variants << event.properties["variant_id"].toLongLong();
    return variants;
}

constexpr auto visibleIds = "engagement.qv.list().filter((item) => item.status === 'visible').map((item) => item.id)"
                            ".join()";

// A list asked for right after the event is answered before the last listener is asked, and shows it only once it is.
TEST(EventListeners, AListAskedForMeanwhileIsAnsweredBeforeTheLastListenerIsAsked) {
    HostApp host;
    SdkFixture sdk(crowd({{crowdSize - 1, listener(crowdSize, checkout, "Home")}}));
    bootHurried(sdk);
    post(sdk, R"(engagement.forwardEvent({event_type: "Checkout"}))");
    const Answer meanwhile(sdk, visibleIds);
    settle();
    EXPECT_EQ(meanwhile.text(), "");
    const Answer afterwards(sdk, visibleIds);
    settle();
    EXPECT_EQ(afterwards.text(), QString::number(crowdSize));
    EXPECT_EQ(sdk.shownStep(crowdSize), 0);
    EXPECT_THAT(viewedVariants(sdk), ElementsAre(crowdSize));
}

// Calls made after the event wait for all its listeners to be asked: a new screen neither loses the nudge that the
// event started on the old one, nor lets one start that the event found on the wrong screen; and the second event is
// handled after the first, in the project's order.
TEST(EventListeners, CallsAfterTheEventMeetItsOutcomeAsIfAllWereAskedAtOnce) {
    const QJsonObject banner = bannerJson("top");
    HostApp host;
    SdkFixture sdk(crowd({{150, listener(151, trigger("analytics_event", {{"event", "Paid"}}), "Later", banner)},
                          {crowdSize - 2, listener(crowdSize - 1, checkout, "Home")},
                          {crowdSize - 1, listener(crowdSize, checkout, "Later", banner)}}));
    bootHurried(sdk);
    post(sdk, R"(engagement.forwardEvent({event_type: "Checkout"}))");
    sdk.engagement->screen("Later");
    post(sdk, R"(engagement.forwardEvent({event_type: "Paid"}))");
    settle();
    EXPECT_EQ(sdk.shownStep(crowdSize - 1), 0);
    EXPECT_FALSE(sdk.shownStep(crowdSize));
    EXPECT_EQ(sdk.shownStep(151), 0);
    EXPECT_THAT(viewedVariants(sdk), ElementsAre(crowdSize - 1, 151));
}

// A click triggers its listeners and finishes the modal whose step waits for it. They are asked as the click found the
// steps, and the spot then goes, in the project's order, to the click's listener before a nudge that waited longer.
TEST(EventListeners, ANudgeThatWaitedForASpotLetsAListenerBeforeItGoFirst) {
    const QJsonObject clicked = trigger("element_clicked", {{"selector", "primaryButton"}});
    HostApp host;
    SdkFixture sdk(
        crowd({{0, listener(1, trigger("immediately"), "Home", modalJson({{"advanceTrigger", "primaryButton"}}))},
               {200, listener(201, clicked, "Home")},
               {crowdSize - 1, listener(crowdSize, trigger("analytics_event", {{"event", "Early"}}), "Home")}},
              clicked));
    bootHurried(sdk);
    ASSERT_EQ(sdk.shownStep(1), 0);
    sdk.forwardEvent("Early");
    EXPECT_FALSE(sdk.shownStep(crowdSize));

    post(
        sdk,
        R"(engagement._.messageBus.publish("click", {event: {type: "click", target: {identifier: "primaryButton"}}}))");
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    EXPECT_EQ(sdk.shownStep(201), 0);
    EXPECT_FALSE(sdk.shownStep(crowdSize));
    EXPECT_THAT(viewedVariants(sdk), ElementsAre(1, 201));
}

// A shutdown does not wait for the listeners: it drops those not yet asked, as it drops a load under way. What was
// called before it still happens first. With thousands of listeners the asking lasts long enough for a host that a busy
// machine holds up between its calls.
TEST(EventListeners, AShutdownMeanwhileEndsTheAskingAfterTheCallsBeforeIt) {
    constexpr int size = 10 * crowdSize;
    HostApp host;
    SdkFixture sdk(crowd({{size - 1, listener(size, checkout, "Home")}}, checkout, size));
    bootHurried(sdk);
    post(sdk, R"(engagement.forwardEvent({event_type: "Checkout"}))");
    post(sdk, R"(engagement.qv.show("nudge-5"))");
    const qsizetype lines = loggedMessages(KestrelonLogLevel::verbose).size();
    post(sdk, "engagement.shutdown()");
    settle();
    // Its render came first, and the shutdown closed it: drawn and dismissed, or dropped before it was drawn, as the
    // main thread's turns happen to fall. The engine had ended before the step was drawn, so it was never viewed.
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::verbose).mid(lines),
                testing::Contains(testing::AnyOf("Nudge 5 dismissed successfully",
                                                 "Nudge 5 dismissed while waiting for a window; dropped its render")));
    EXPECT_THAT(viewedVariants(sdk), ElementsAre());
    EXPECT_FALSE(sdk.shownStep(5));
    EXPECT_FALSE(sdk.shownStep(size));
    EXPECT_TRUE(sdk.engagement->list().isEmpty());
}

// Fetches the file again, and waits until the list shows that its last nudge is titled `title`.
QList<GuideOrSurvey> refreshUntilTitled(SdkFixture& sdk, const QString& title) {
    sdk.engagement->refresh();
    QList<GuideOrSurvey> items;
    const bool isAdopted = waitUntil([&] {
        items = sdk.engagement->list();
        return !items.isEmpty() && items.last().title == title;
    });
    return isAdopted ? items : QList<GuideOrSurvey>();
}

QJsonObject titled(const QJsonObject& nudge, const QString& title) {
    return merged(nudge, {{"title", title}});
}

// All wait for the modal of the first after the event. The refreshed file withdraws the first, moves the others but the
// last elsewhere, adds many more there, and puts the last at its end, so it is the one to start. The due nudges are
// asked again a few at a time: a list asked for once the file is in use is answered before the last is asked, and that
// one then starts as it would have at once. With thousands to ask, that takes long enough for a host that a busy
// machine holds up now and then to ask.
TEST(EventListeners, ARefreshAsksTheDueNudgesAgainAndAnswersAListMeanwhile) {
    constexpr int refreshedSize = 10 * crowdSize;
    HostApp host;
    QJsonArray waiting;
    for (int id = 1; id <= crowdSize; ++id)
        waiting.append(listener(id, checkout, "Home"));
    SdkFixture sdk(waiting);
    bootHurried(sdk);
    sdk.forwardEvent("Checkout");
    ASSERT_EQ(sdk.shownStep(1), 0);

    QJsonArray refreshed;
    for (int id = 2; id <= refreshedSize; ++id) {
        if (id != crowdSize)
            refreshed.append(listener(id, checkout, "Elsewhere"));
    }
    refreshed.append(titled(listener(crowdSize, checkout, "Home"), "Refreshed"));
    sdk.serve(refreshed);
    const QList<GuideOrSurvey> meanwhile = refreshUntilTitled(sdk, "Refreshed");
    ASSERT_EQ(meanwhile.size(), refreshedSize - 1);
    EXPECT_EQ(meanwhile.last().status, GuideOrSurveyStatus::active);
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    EXPECT_EQ(sdk.shownStep(crowdSize), 0);
    EXPECT_EQ(sdk.engagement->list().last().status, GuideOrSurveyStatus::visible);
    EXPECT_THAT(viewedVariants(sdk), ElementsAre(1, crowdSize));
}

// The run under way keeps its nudge while the old file's nudges go, and goes on to its second step after two more
// files. The second nudge, which waited for the same spot, stays due through a file that withdraws it, and starts once
// a later one brings it back and the spot is free.
TEST(EventListeners, ARefreshedProjectKeepsTheRunsAndTheNudgesThatWait) {
    const auto twoSteps = [](qint64 id) {
        const QJsonObject rule{{"matchType", "exact"}, {"url", "Home"}, {"isExclude", false}};
        const auto step = stepJson(modalJson(), {markdownJson("Hello"), buttonJson("Next")});
        return nudgeJson({step, step},
                         {{"variantId", id},
                          {"flagKey", QString("nudge-%1").arg(id)},
                          {"triggerConfig", checkout},
                          {"pageTargeting", QJsonObject{{"conditions", QJsonArray()}, {"configs", QJsonArray{rule}}}}});
    };
    HostApp host;
    SdkFixture sdk({twoSteps(1), twoSteps(2)});
    sdk.boot();
    sdk.engagement->screen("Home");
    settle();
    sdk.forwardEvent("Checkout");
    ASSERT_EQ(sdk.shownStep(1), 0);

    sdk.serve({titled(twoSteps(1), "Alone")});
    ASSERT_EQ(refreshUntilTitled(sdk, "Alone").size(), 1);
    sdk.serve({twoSteps(1), titled(twoSteps(2), "Back")});
    ASSERT_EQ(refreshUntilTitled(sdk, "Back").size(), 2);
    settle();
    EXPECT_EQ(sdk.shownStep(1), 0);
    EXPECT_FALSE(sdk.shownStep(2));

    post(sdk, "nudgeActions.execNudgeAction(1, {type: 'step_forward'})");
    settle();
    EXPECT_EQ(sdk.shownStep(1), 1);
    post(sdk, "nudgeActions.closeNudge({variantId: 1})");
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    EXPECT_EQ(sdk.shownStep(2), 0);
    EXPECT_THAT(viewedVariants(sdk), ElementsAre(1, 1, 2));
}

} // namespace
} // namespace kestrelon::test
