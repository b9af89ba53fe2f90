/*
 * Runs the SDK as a host application would, with real widgets, a loopback server that hands out
 * nudges and the engine behind them. A test usually creates the host, gives the fixture its
 * nudges, boots, acts through clicks, events or API calls, and then reads the shown step, the
 * list, the log or the requests. Work goes on in other threads and on timers, so results are read
 * after settle(), advanceClock() or waitUntil(). The host is declared before the fixture and
 * therefore outlives it. One test leaves a record that a second test reads in a new process.
 */
#include "harness/SdkFixture.h"

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/ViewHarness.h"
#include "presentation/EngagementWindow.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/KestrelonEngagementImpl.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <future>
#include <thread>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// Builds a nudge of two equal steps, so a click on its button has a next step to lead to. Its
// lifecycle stops it for good once completed or dismissed, with no cooldown in between.
QJsonObject tour(const QString& trigger = "immediately", const QJsonObject& data = {}) {
    const QJsonObject step = stepJson(modalJson(), {markdownJson("Hello"), buttonJson("Next")});
    QJsonObject triggerConfig{{"type", trigger}};
    // Triggers that need no data get neither key; with data, an empty list of conditions goes
    // along.
    if (!data.isEmpty())
        triggerConfig = merged(triggerConfig, {{"data", data}, {"conditions", QJsonArray()}});
    return nudgeJson({step, step}, {{"triggerConfig", triggerConfig},
                                    {"lifecycleConfig", json(R"({"stopShowingIfCompleted": true, "conditions": [],
                                        "stopShowingIfDismissed": true, "cooldownLimits": []})")}});
}

// Stays hidden until the event arrives, which lets a test look at the state before and after the
// nudge is shown.
QJsonObject checkoutTour() {
    return tour("analytics_event", {{"event", "Checkout"}});
}

// Counts the SDK's threads by name through /proc, so it works on Linux only. The kernel keeps at
// most 15 characters of a thread name, which is why the first prefix ends at "KestrelonEngage".
int sdkThreadCount() {
    int count = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file("/proc/self/task/" + task + "/comm");
        // A thread may end between the listing and this read; its file then fails to open and the
        // empty name counts as nothing.
        const QByteArray name = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        count += name.startsWith("KestrelonEngage") || name.startsWith("ContextManager");
    }
    return count;
}

// Goes through the public calls except boot() and shutdown(), which the caller places around it to
// choose the state. Apart from the two checks at the end, a call passes by returning without a
// crash or a hang.
void makeEveryCall(KestrelonEngagement& sdk) {
    sdk.setThemeMode(ThemeMode::dark);
    sdk.setRouter([](const QString&) {});
    sdk.addCallback("key", [] {});
    // A callback that holds no function has to be accepted too.
    sdk.addCallback("empty", nullptr);
    sdk.screen("Home");
    sdk.forwardEvent({{"event_type", "Checkout"}, {"osName", "linux"}});
    sdk.show("welcome", 1);
    sdk.list();
    sdk.reset("welcome");
    sdk.refresh();
    sdk.setAutoRefreshInterval(60);
    sdk.updateLanguage("de");
    sdk._setUserProperties({{"plan", "pro"}});
    sdk.handleUrl(QUrl("ksn-demo://qv/preview/1"));
    sdk.handleUrl(QUrl("ksn-demo://qv/share-link?qv-key=xwelcome"));
    sdk.handleUrl(QUrl("ksn-demo://qv/element-selector?uuid=1&origin=https://a.test"));
    sdk.resetSmartInteractions();
    sdk.closeAll();
    sdk.unsetRouter();
    sdk.disable();
    // Comes after disable(), so that one pass on its own does not leave the SDK switched off for
    // what follows.
    sdk.enable();
    EXPECT_FALSE(sdk.isTestUser());
    EXPECT_NE(sdk.getPlugin(), nullptr);
}

TEST(ShippedBundle, AnEventShowsTheNudgeAndAButtonActionItsNextStep) {
    HostApp host;
    SdkFixture sdk({checkoutTour()}, {{"theme", themeJson("darkMode", {{"--layout-radius-card", "21px"}})}});
    sdk.boot();
    EXPECT_FALSE(sdk.shownStep(1));
    const QString title = checkoutTour()["title"].toString();
    // Each list, asked for again, follows what has happened since.
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(GuideOrSurvey{1, GuideOrSurveyStatus::active, 0, title}));

    sdk.forwardEvent("Checkout");
    ASSERT_EQ(sdk.shownStep(1), 0);
    // Taken as a copy, because the view moves on to another step further down while the request is
    // still compared.
    const NudgeRenderRequest request = *sdk.windowManager().activeNudgeViews().at(1).renderRequest;
    EXPECT_EQ(request.nudge, decoded<Nudge>(checkoutTour()));
    // The radius comes from the theme sent with the nudges: "21px" arrives as the number 21.
    EXPECT_EQ(request.theme.cornerRadius, 21);
    EXPECT_THAT(sdk.engagement->list(),
                ElementsAre(GuideOrSurvey{1, GuideOrSurveyStatus::visible, 0, request.nudge.title}));

    advanceClock(1s);
    ViewProbe(host).click("Next");
    EXPECT_EQ(sdk.shownStep(1), 1);
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(GuideOrSurvey{1, GuideOrSurveyStatus::visible, 1, title}));
    // Each step that is shown counts as a view: one for step 0 and one for step 1 after the click.
    EXPECT_THAT(sdk.eventTypes(), ElementsAre("[Lumivo] Nudge Viewed", "[Lumivo] Nudge Viewed"));
    EXPECT_EQ(sdk.events().last().properties["[Lumivo] Mode"], "standalone");

    // Shutting down both takes the nudge off the screen and empties the list, without a new boot.
    sdk.engagement->shutdown();
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    EXPECT_THAT(sdk.engagement->list(), testing::IsEmpty());
}

// The list is kept from one call to the next, and each item follows what has happened to its nudge since: shown,
// moved on, closed, or given a record while it was not under way.
TEST(ShippedBundle, AListAskedForAgainFollowsEachNudgeThatChanged) {
    // Both nudges wait for the same event, and the title repeats the key so that the list shows
    // which is which.
    const auto withKey = [](qint64 id, const QString& key) {
        return merged(checkoutTour(), {{"variantId", id}, {"flagKey", key}, {"title", key}});
    };
    HostApp host;
    SdkFixture sdk({withKey(1, "first"), withKey(2, "second")});
    sdk.boot();
    const auto item = [](qint64 id, GuideOrSurveyStatus status, qint64 step) {
        return GuideOrSurvey{id, status, step, id == 1 ? "first" : "second"};
    };
    using enum GuideOrSurveyStatus;
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(item(1, active, 0), item(2, active, 0)));

    // Both are due, and the second waits for the spot of the first.
    sdk.forwardEvent("Checkout");
    ASSERT_EQ(sdk.shownStep(1), 0);
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(item(1, visible, 0), item(2, active, 0)));
    advanceClock(1s);
    ViewProbe(host).click("Next");
    ASSERT_EQ(sdk.shownStep(1), 1);
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(item(1, visible, 1), item(2, active, 0)));

    sdk.engagement->closeAll();
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    // Closing counts as nothing done: the first begins again where it began.
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(item(1, active, 0), item(2, active, 0)));
    // Gives the second nudge a starting step although it has never been shown; the list must
    // report step 1 while its status stays active.
    sdk.engagement->reset("second", 1);
    settle();
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(item(1, active, 0), item(2, active, 1)));
}

// The engine sends no more of a long text than is shown, and what is shown is cut as if the whole had been sent: a flag
// across the cut, a joined emoji, a Markdown text and a label too.
TEST(ShippedBundle, ALongTextShowsCutAsItWasWritten) {
    // Texts are cut at 10,000 UTF-16 units. The flag takes 4 units, from 9,998 to 10,001, so the
    // cut would split it, and the title ends after 9,998 letters and an ellipsis.
    const QString title = QString(9'998, u't') + "🇸🇪" + QString(20'000, u'u');
    // The family emoji is three emoji of 2 units and two joiners, 8 units in all. Starting at
    // 9,995 it reaches past the cut and is left out whole.
    const QString markdown = QString(9'995, u'm') + "👨‍👩‍👧" + QString(30'000, u'm');
    // The two labels mark the limit itself: 10,001 letters lose one and gain an ellipsis, while
    // exactly 10,000 stay as they are.
    const QJsonObject step = stepJson(
        modalJson(), {markdownJson(markdown), buttonJson(QString(10'001, u'b')), buttonJson(QString(10'000, u'c'))},
        {{"title", title}});
    const QJsonObject nudge = merged(checkoutTour(), {{"steps", QJsonArray{step, step}}});
    HostApp host;
    SdkFixture sdk({nudge});
    sdk.boot();
    sdk.forwardEvent("Checkout");
    ASSERT_EQ(sdk.shownStep(1), 0);
    const Nudge& shown = sdk.windowManager().activeNudgeViews().at(1).renderRequest->nudge;
    const Nudge whole = decoded<Nudge>(nudge);
    // Reads the blocks by position, so the order of the content above has to stay: Markdown first,
    // then the two buttons.
    const auto texts = [](const NudgeStep& step) {
        return QStringList{shownText(step.title), shownText(step.content[0].get<MarkdownBlock>()->meta.value),
                           shownText(*step.content[1].get<ButtonBlock>()->meta.label),
                           shownText(*step.content[2].get<ButtonBlock>()->meta.label)};
    };
    // The second step is checked against the uncut nudge put through the same shownText(), the
    // first against texts written out by hand.
    EXPECT_EQ(texts(shown.steps[1]), texts(whole.steps[1]));
    EXPECT_EQ(texts(shown.steps[0]),
              (QStringList{QString(9'998, u't') + QChar(0x2026), QString(9'995, u'm') + QChar(0x2026),
                           QString(10'000, u'b') + QChar(0x2026), QString(10'000, u'c')}));
}

// A variant id belongs to the first entry that has it, even to one that cannot be used.
TEST(ShippedBundle, ANudgeThatLacksAKeyOrRepeatsAVariantIdIsSkippedWithAWarning) {
    const auto withId = [](qint64 id, const QJsonObject& extra = {}) {
        return merged(checkoutTour(), merged({{"variantId", id}, {"title", QString("Tour %1").arg(id)}}, extra));
    };
    HostApp host;
    // By index: 0 is used, 1 has no steps, 2 repeats the id of 1, 3 is used, 4 repeats the id of
    // 0, and 5 is used. That leaves the ids 1, 3 and 4.
    SdkFixture sdk({withId(1), withId(2, {{"steps", QJsonArray()}}), withId(2), withId(3), withId(1), withId(4)});
    sdk.boot();
    const auto active = [](qint64 id) {
        return GuideOrSurvey{id, GuideOrSurveyStatus::active, 0, QString("Tour %1").arg(id)};
    };
    EXPECT_THAT(sdk.engagement->list(), ElementsAre(active(1), active(3), active(4)));
    QStringList skipped;
    for (const QString& message : loggedMessages(KestrelonLogLevel::warn))
        if (message.contains("skipped the nudge at "))
            skipped << message.section("skipped the nudge at ", 1);
    // Index 2 is refused although index 1 was never usable, since the id was already taken.
    EXPECT_THAT(skipped, ElementsAre(R"(index 1: "steps" is missing or malformed)",
                                     "index 2: variantId 2 is used twice", "index 4: variantId 1 is used twice"));
}

TEST(ShippedBundle, ATapOnTheNudgeKeepsTheKeyboardOnlyOnItsTextField) {
    HostApp host;
    // Only the steps of the inner nudge are taken over, so the trigger and the lifecycle of tour()
    // remain.
    SdkFixture sdk({merged(tour(), {{"steps", nudgeJson({stepJson(modalJson(), {shortTextJson("name")})})["steps"]}})});
    sdk.boot();
    advanceClock(1s);
    const auto editedField = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    // The host has a text field of its own. The last one found is taken as that of the nudge, and
    // the check below makes sure that the focus did not land on nameField.
    clickThroughWindow(*host.findChildren<QLineEdit*>().last());
    advanceClock(1s);
    const QLineEdit* field = editedField();
    ASSERT_TRUE(field && field != host.nameField);

    EngagementWindow* overlay = sdk.windowManager().activeWindow();
    const QPoint corner(2, host.height() - 2);
    // A tap on the field itself and a tap elsewhere in the host window both leave the focus alone.
    // Only a tap in the overlay outside the field, the third call, takes it away.
    sdk.facade().dismissKeyboardIfNeeded(field->mapTo(&host, field->rect().center()), overlay);
    sdk.facade().dismissKeyboardIfNeeded(corner, &host);
    EXPECT_EQ(editedField(), field);
    sdk.facade().dismissKeyboardIfNeeded(corner, overlay);
    EXPECT_EQ(editedField(), nullptr);
}

// A host that boots one user after another ends a session with each, but the server is asked for the nudges once at a
// time: the last user's session asks when the request under way has been answered, and those in between never do.
TEST(ShippedBundle, BootsOfOneUserAfterAnotherAskTheServerOnceAtATime) {
    SdkFixture sdk;
    const QByteArray body = QJsonDocument(QJsonObject{{"nudges", QJsonArray{tour()}}}).toJson();
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    // The handler holds its answer until the gate opens, which keeps the first request under way
    // during the later boots. The shared future is captured by value, so the handler has its own
    // copy to wait on.
    sdk.server.handle(SdkFixture::nudgesPath, [&, opened](const LoopbackServer::Request&) {
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        opened.wait();
        --inFlight;
        return LoopbackServer::Response{.body = body};
    });
    // A failed ASSERT leaves the test early; without this guard the handler would then wait for a
    // gate that nobody opens.
    auto open = qScopeGuard([&] { gate.set_value(); });
    sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options(), 10s);
    sdk.engagement->boot("ada");
    ASSERT_TRUE(waitUntil([&] { return sdk.server.requests(SdkFixture::nudgesPath).size() == 1; }));
    // Three more boots while the request of "ada" is held. Together they lead to one further
    // request, that of the last "bea", which makes two in all.
    for (const QString user : {"bea", "cy", "bea"})
        sdk.engagement->boot(user);
    settle();
    EXPECT_EQ(sdk.server.requests(SdkFixture::nudgesPath).size(), 1);

    // The guard has to be dismissed first, because setting the promise a second time throws.
    open.dismiss();
    gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return sdk.engagement->list().size() == 1; }));
    EXPECT_EQ(sdk.server.requests(SdkFixture::nudgesPath).size(), 2);
    EXPECT_EQ(mostInFlight, 1);
}

// The first half of a pair: it dismisses the nudge for the default user, then starts the disabled
// test below in a process of its own to see what was kept.
TEST(ShippedBundle, ADismissedNudgeStaysAwayInANewProcess) {
    const HostApp host;
    SdkFixture sdk({tour()});
    sdk.boot();
    ASSERT_EQ(sdk.shownStep(1), 0);
    sdk.facade().dismissNudge(decoded<Nudge>(tour()));
    settle();
    EXPECT_FALSE(sdk.shownStep(1));
    EXPECT_TRUE(passesInNewProcess("ShippedBundle.DISABLED_OnlyAnotherUserSeesTheDismissedNudge"));
}

// Depends on the record left by the test above, so the DISABLED_ prefix keeps it out of a normal
// run. The default user no longer gets the nudge, while "user-2" still sees it from step 0.
TEST(ShippedBundle, DISABLED_OnlyAnotherUserSeesTheDismissedNudge) {
    const HostApp host;
    SdkFixture sdk({tour()});
    sdk.boot();
    EXPECT_FALSE(sdk.shownStep(1));
    sdk.boot("user-2");
    EXPECT_EQ(sdk.shownStep(1), 0);
}

// Plain names reach the engine as values, others in a script of their own: both ways must name the element alike.
TEST(ShippedBundle, AClickNamesItsElementHoweverItIsSpelt) {
    for (const QString& name : QStringList{"primaryButton", "say \"hi\" \\ or\n'bye'", "Kaufen äöü 買う", "buy 🛒"}) {
        SCOPED_TRACE(name.toStdString());
        HostApp host;
        // The name is set before the SDK starts, and the same string serves as the selector of the
        // trigger.
        host.primaryButton->setObjectName(name);
        SdkFixture sdk({tour("element_clicked", {{"selector", name}})});
        sdk.boot();
        advanceClock(1s);
        EXPECT_FALSE(sdk.shownStep(1));
        clickThroughWindow(*host.primaryButton);
        EXPECT_EQ(sdk.shownStep(1), 0);
        EXPECT_TRUE(loggedMessages().contains("'Published click event for identifier: " + name + "'"));
    }
}

// Each case pairs a trigger with the act that should set it off. The nudge must still be hidden
// one second after the boot, so that it is the act that shows it.
TEST(ShippedBundle, WhatTheUserDoesInTheHostTriggersNudges) {
    const auto click = [](HostApp& host) { clickThroughWindow(*host.primaryButton); };
    const struct {
        QJsonObject nudge;
        std::function<void(HostApp&)> act;
    } cases[] = {
        {tour("element_clicked", {{"selector", "primaryButton"}}), click},
        {tour("rage_click"),
         [&](HostApp& host) {
             for (int count = 0; count < 4; ++count)
                 click(host);
         }},
        {tour("smart_delay"),
         [&](HostApp& host) {
             // A minute has to pass before the click, and the nudge follows when the user then
             // does nothing for 5 seconds.
             advanceClock(60s);
             click(host);
             advanceClock(5s);
         }},
        {tour("element_appeared", {{"selector", "lateButton"}}),
         [](HostApp& host) {
             // This element does not exist when the SDK boots, so its appearance has to be noticed
             // later.
             auto* button = new QPushButton("Late", host.homePage);
             button->setObjectName("lateButton");
             button->show();
             advanceClock(1s);
         }},
        {tour("element_appeared", {{"selector", "firstButton"}}),
         [](HostApp& host) {
             // Here nothing is created: changing the tab is enough to make an element count as
             // appeared.
             host.tabs->setCurrentWidget(host.settingsPage);
             advanceClock(1s);
         }},
    };
    for (const auto& [nudge, act] : cases) {
        SCOPED_TRACE(QDebug::toString(nudge["triggerConfig"]).toStdString());
        // A new host for every case, since the acts add buttons and change tabs.
        HostApp host;
        SdkFixture sdk({nudge});
        sdk.boot();
        advanceClock(1s);
        EXPECT_FALSE(sdk.shownStep(1));
        act(host);
        EXPECT_EQ(sdk.shownStep(1), 0);
    }
}

TEST(ShippedBundle, AnEventTrackedWithTheAnalyticsClientShowsItsNudgeUntilTheUserChanges) {
    const HostApp host;
    SdkFixture sdk({checkoutTour()});
    const auto analytics = AnalyticsClient::make(SdkFixture::apiKey);
    analytics->add(KestrelonEngagementPluginFactory::make(sdk.options()));
    sdk.engagement = std::dynamic_pointer_cast<KestrelonEngagement>(engagement(*analytics));
    analytics->setUserId("first");
    // Tracked before the boot has finished; the event must be kept until the nudges are there.
    analytics->track("Checkout");
    sdk.waitUntilBooted();
    EXPECT_EQ(sdk.shownStep(1), 0);
    EXPECT_TRUE(sdk.facade().hasTrackedLumivoEvent());

    // The event of the first user does not count for the second, who sees the nudge only after an
    // event of their own.
    analytics->setUserId("second");
    sdk.waitUntilBooted();
    EXPECT_FALSE(sdk.shownStep(1));
    analytics->track("Checkout");
    settle();
    EXPECT_EQ(sdk.shownStep(1), 0);
}

TEST(ShippedBundle, EveryCallIsSafeInEveryStateFromEveryThread) {
    const HostApp host;
    SdkFixture sdk({checkoutTour()});
    // Even the creation happens off the main thread. The join makes sure that the pointer is set
    // before other threads read it.
    std::thread([&] { sdk.engagement = KestrelonEngagementFactory::make("key", sdk.options(), 10s); }).join();
    const auto liveThroughAllStates = [&] {
        makeEveryCall(*sdk.engagement);
        sdk.engagement->boot("user");
        makeEveryCall(*sdk.engagement);
        sdk.engagement->shutdown();
        makeEveryCall(*sdk.engagement);
    };
    std::atomic<int> running = 3;
    std::vector<std::jthread> threads;
    // Reads the counter once, before a thread can lower it, so three threads start however quickly
    // the first is done. With the main thread, four go through all states at the same time.
    for (int count = running; count > 0; --count)
        threads.emplace_back([&] {
            liveThroughAllStates();
            --running;
        });
    liveThroughAllStates();
    ASSERT_TRUE(waitUntil([&] { return running == 0; }));

    // Once more while the nudges are loaded, which the rush above leaves no time for.
    sdk.boot();
    // The join blocks the main thread, so a call that waited for the main thread would hang here.
    std::thread([&] { makeEveryCall(*sdk.engagement); }).join();
    sdk.waitUntilBooted();
    // Shows that the SDK still works after all this: the nudge opens on request, without its
    // event.
    sdk.engagement->show("welcome");
    settle();
    EXPECT_TRUE(sdk.shownStep(1));
}

TEST(ShippedBundle, ReleasingTheSdkOnAnyThreadEndsItsThreadsAndViews) {
    const HostApp host;
    const auto countWidgets = [] {
        // Counts only widgets with a parent; the number before the SDK exists is what must be
        // reached again after each release.
        return std::ranges::count_if(QApplication::allWidgets(), [](QWidget* widget) { return widget->parent(); });
    };
    const auto hostWidgets = countWidgets();
    for (const bool isOnMainThread : {true, false}) {
        SdkFixture sdk({tour()});
        sdk.boot();
        ASSERT_EQ(sdk.shownStep(1), 0);
        EXPECT_EQ(sdkThreadCount(), 2);
        // A weak pointer watches the object without keeping it alive, and is taken now because the
        // engagement is gone after the release.
        const std::weak_ptr object = sdk.facade().weak_from_this();

        if (isOnMainThread)
            sdk.engagement.reset();
        else
            std::thread([&] { sdk.engagement.reset(); }).join();

        // The threads and the object may end a little after reset() returns, so this waits instead
        // of checking at once.
        EXPECT_TRUE(waitUntil([&] { return object.expired() && sdkThreadCount() == 0; }));
        settle();
        EXPECT_EQ(countWidgets(), hostWidgets);
        // Lets time pass after the release, so that a timer left behind would fire while the test
        // still runs.
        advanceClock(5s);
    }
}

} // namespace
} // namespace kestrelon::test
