#include "RecordingSdk.h"

#include "platform/MainQueue.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PublicCalls : public RecordingSdk {
protected:
    PublicCalls() { make(); }
};

TEST_F(PublicCalls, EachReachesTheEngineWithItsTextUnchanged) {
    const QVariantMap properties{{hostile, QVariantList{1, 2.5, true, hostile}}};
    const QString propertiesJson = "{" + hostileJson + ":[1,2.5,true," + hostileJson + "]}";
    const struct {
        Task call;
        QString received;
        QString trace;
    } cases[] = {
        {[&] { sdk->setThemeMode(ThemeMode::dark); }, R"(engagement.setThemeMode("darkMode"))",
         "themeMode(themeMode=dark)"},
        {[&] { sdk->reset(hostile, 2); }, "engagement.qv.reset(" + hostileJson + ", 2)",
         "reset(key=" + hostile + ", stepIndex=2)"},
        {[&] { sdk->reset("a"); }, R"(engagement.qv.reset("a", 0))", "reset(key=a, stepIndex=0)"},
        {[&] { sdk->show(hostile, 3); }, "engagement.qv.show(" + hostileJson + ", 3)",
         "show(key=" + hostile + ", stepIndex=3)"},
        {[&] { sdk->show("a"); }, R"(engagement.qv.show("a", 0))", "show(key=a, stepIndex=0)"},
        {[&] { sdk->screen(hostile); },
         R"(locationActions.setLocation({"href":)" + hostileJson + R"(,"pathname":"","search":""}))",
         "screen(screenName=" + hostile + ")"},
        {[&] { sdk->closeAll(); }, "engagement.qv.closeAll()", "closeAll()"},
        {[&] { sdk->list(); }, "engagement.qv.list()", "list()"},
        {[&] { sdk->getAllLumivo(); }, "engagement.qv.getAllLumivo()", "getAllLumivo()"},
        {[&] { sdk->forwardEvent(properties); }, "engagement.forwardEvent(" + propertiesJson + ")",
         "forwardEvent(eventProperties="},
        {[&] { sdk->_setUserProperties(properties); }, "engagement._setUserProperties(" + propertiesJson + ")",
         "_setUserProperties(userProperties="},
        {[&] { sdk->addCallback(hostile, [] {}); }, "engagement.addCallback(" + hostileJson + ", function)",
         "addCallback(key=" + hostile + ", function="},
        {[&] { sdk->refresh(); }, "engagement.refresh()", "refresh()"},
        {[&] { sdk->setAutoRefreshInterval(-5); }, "engagement.setAutoRefreshInterval(-5)",
         "setAutoRefreshInterval(seconds=-5)"},
        {[&] { sdk->updateLanguage(hostile); }, "engagement.updateLanguage(" + hostileJson + ")",
         "updateLanguage(locale=" + hostile + ")"},
        {[&] { sdk->enable(); }, "engagement.enable()", "enable()"},
        {[&] { sdk->disable(); }, "engagement.disable()", "disable()"},
        {[&] { sdk->shutdown(); }, "engagement.shutdown()", "shutdown()"},
    };
    for (const auto& [call, received, trace] : cases) {
        call();
        EXPECT_THAT(takeCalls(), ElementsAre(received));
        EXPECT_TRUE(wasLogged("KestrelonEngagement.sdk#" + trace)) << trace.toStdString();
    }
}

TEST_F(PublicCalls, AnEventRightAfterAScreenMeetsThatScreen) {
    sdk->screen("Cart");
    sdk->forwardEvent({});
    EXPECT_THAT(takeCalls(), ElementsAre(R"(locationActions.setLocation({"href":"Cart","pathname":"","search":""}))",
                                         "engagement.forwardEvent({})"));
}

// A burst of screens as well: the engine sees each, and the nudges move once at once and once when it has ended.
TEST_F(PublicCalls, AScreenRepositionsNudgesAtOnceAndASecondLater) {
    advanceClock(1s);
    const auto repositionings = [] { return loggedMessages().filter("#updateAllNudgePositions()").size(); };
    for (const int count : {1, 50}) {
        const auto before = repositionings();
        for (int index = 0; index < count; ++index)
            sdk->screen("Cart");
        // The engine takes them all in before the main thread gets to its first reposition.
        sdk->contextManager().performSync([](JSContext&) {});
        EXPECT_EQ(takeCalls().filter("setLocation").size(), count);
        advanceClock(999ms);
        EXPECT_EQ(repositionings(), before + 1);
        advanceClock(1ms);
        EXPECT_EQ(repositionings(), before + 2);
    }
}

TEST_F(PublicCalls, PropertiesThatJsonCannotCarryAreSentAsAnEmptyObject) {
    expectError("Non-finite floating point value");
    sdk->forwardEvent({{"price", qQNaN()}});
    sdk->_setUserProperties({{"age", qInf()}});
    EXPECT_THAT(takeCalls(), ElementsAre("engagement.forwardEvent({})", "engagement._setUserProperties({})"));
}

TEST_F(PublicCalls, ForwardedEventsLeaveDeviceFactsInEitherSpelling) {
    EXPECT_FALSE(sdk->hasForwardedEvent());
    sdk->forwardEvent({{"osName", "linux"}, {"library", "old"}, {"deviceModel", 7}, {"plan", "pro"}});
    sdk->forwardEvent({{"os_version", "12"}, {"library", "new"}});
    EXPECT_EQ(sdk->userDeviceProperties(),
              (QMap<QString, QString>{{"osName", "linux"}, {"osVersion", "12"}, {"library", "new"}}));
    EXPECT_TRUE(sdk->hasForwardedEvent());
}

TEST_F(PublicCalls, ListsAreDecodedWholeOrNotAtAll) {
    EXPECT_THAT(sdk->list(), IsEmpty());

    define("engagement.qv.list", "() => [{id: 7, status: 'visible', step: 1, title: 'Tour', extra: 1}]");
    const GuideOrSurvey tour{7, GuideOrSurveyStatus::visible, 1, "Tour"};
    EXPECT_THAT(sdk->list(), ElementsAre(tour));
    EXPECT_EQ(GuideOrSurvey::fromJson(tour.toJson()), tour);
    EXPECT_EQ(guideOrSurveyStatusFromRawValue(rawValue(tour.status)), tour.status);

    define("engagement.qv.getAllLumivo", R"(() => [{variantId: 1, title: 'A', lifeCycleState: {currentStep: 2}},
        {variantId: 2, title: 'B', lifeCycleState: {}}, {variantId: 3, title: 'C', lifeCycleState: null}])");
    constexpr auto active = GuideOrSurveyStatus::active;
    EXPECT_EQ(sdk->getAllLumivo(),
              (QList<GuideOrSurvey>{{1, active, 2, "A"}, {2, active, 0, "B"}, {3, active, 0, "C"}}));

    expectError("Failed to decode list of guides or surveys: ");
    expectError("Failed to decode getAllLumivo result: ");
    define("engagement.qv.list", "() => ['active', 'Visible'].map((status) => ({id: 1, status, step: 0, title: ''}))");
    define("engagement.qv.getAllLumivo", "() => [{variantId: 1, title: 'A', lifeCycleState: {currentStep: '2'}}]");
    EXPECT_THAT(sdk->list(), IsEmpty());
    EXPECT_THAT(sdk->getAllLumivo(), IsEmpty());
}

// The engine's own answers take a quicker way than the decoder's, which must come to the same.
TEST_F(PublicCalls, ListsOfTheEnginesOwnFormReadAsTheDecoderReadsThem) {
    const QString title = QString::fromUtf8("Tour \"1\" \\ /\b\f\n\r\t\x01 é 😀 \u2028");
    define("engagement.qv.list", R"(() => [
        {id: -3, status: 'visible', step: 0, title: 'Tour "1" \\ /\b\f\n\r\t\x01 é 😀 \u2028'},
        {id: 2 ** 53, status: 'active', step: 12, title: ''}])");
    constexpr auto active = GuideOrSurveyStatus::active;
    EXPECT_EQ(sdk->list(),
              (QList<GuideOrSurvey>{{-3, GuideOrSurveyStatus::visible, 0, title}, {qint64{1} << 53, active, 12, ""}}));
    define("engagement.qv.getAllLumivo", R"(() => [{variantId: 10, title: 'Tour "1" \\ /\b\f\n\r\t\x01 é 😀 \u2028',
        lifeCycleState: {currentStep: 3}}, {variantId: 11, title: 'B', lifeCycleState: {currentStep: 0}}])");
    EXPECT_EQ(sdk->getAllLumivo(), (QList<GuideOrSurvey>{{10, active, 3, title}, {11, active, 0, "B"}}));

    // Each of these the decoder reads, or turns down, whole.
    expectError("Failed to decode list of guides or surveys: ");
    define("engagement.qv.list", "() => [{id: 1, status: 'active', step: 0, title: 'A'}, {id: 1.5, status: 'active', "
                                 "step: 0, title: 'B'}]");
    EXPECT_THAT(sdk->list(), IsEmpty());
    define("engagement.qv.list", "() => [{id: 1, status: 'active', step: 0, title: 'A'}, {title: 'B', step: 2, "
                                 "status: 'visible', id: 1e3}]");
    EXPECT_EQ(sdk->list(), (QList<GuideOrSurvey>{{1, active, 0, "A"}, {1000, GuideOrSurveyStatus::visible, 2, "B"}}));
}

TEST_F(PublicCalls, CallbacksAndTheRouterRunOnTheMainThreadUntilTheSdkIsReleased) {
    QStringList heard;
    const auto hear = [&](const QString& text) { heard.append(MainQueue::isCurrent() ? text : "off the main thread"); };
    sdk->addCallback("upgrade", [&] { hear("callback"); });
    sdk->setRouter(hear);
    const QString callBoth = R"js(
        lastArguments['engagement.addCallback'][1]();
        nudgeServices.linkExecutable(JSON.stringify({type: 'link', operation: 'router', value: 'Cart'}), false);
    )js";
    run(callBoth);
    settle();
    EXPECT_THAT(heard, ElementsAre("callback", "Cart"));

    run(callBoth);
    sdk.reset();
    settle();
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(PublicCalls, EngineFailuresAreLoggedAndGoNoFurther) {
    allowError("");
    run("delete globalThis.engagement");
    sdk->refresh();
    sdk->_setUserProperties({});
    sdk->addCallback("key", [] {});
    EXPECT_THAT(sdk->list(), IsEmpty());
    EXPECT_TRUE(wasLogged("refresh failed: TypeError"));
    EXPECT_TRUE(wasLogged("Failed to set user properties: TypeError"));
    EXPECT_TRUE(wasLogged("Engagement library has not been initialized, callback not added"));
}

TEST_F(PublicCalls, NoLogLineOfALinkGivesItsUserInformation) {
    EXPECT_FALSE(sdk->handleUrl(QUrl("ksn-demo://user:secret@example/preview/1")));
    EXPECT_FALSE(sdk->handleUrl(QUrl("ksn-demo://token@qv/share-link?qv-key=")));
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn),
              (QStringList{"Invalid Kestrelon Engagement URL: ksn-demo://example/preview/1",
                           "Invalid Share Link URL, missing qv-key: ksn-demo://qv/share-link?qv-key="}));
    EXPECT_TRUE(loggedMessages().contains("KestrelonEngagement.sdk#handleUrl(url=ksn-demo://example/preview/1)"));
    EXPECT_FALSE(wasLogged("secret") || wasLogged("token"));

    // Nor that of the address of a parameter, percent-encoded or not.
    EXPECT_FALSE(sdk->handleUrl(QUrl("ksn-demo://qv/element-selector?origin=http%3A%2F%2Fuser%3Asecret%40a.test")));
    EXPECT_FALSE(sdk->handleUrl(QUrl("ksn-demo://qv/element-selector?origin=https://token:x%40y@a.test/")));
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn).mid(2),
                ElementsAre("Invalid Element Selector URL, missing uuid: "
                            "ksn-demo://qv/element-selector?origin=http%3A%2F%2Fa.test",
                            "Invalid Element Selector URL, missing uuid: "
                            "ksn-demo://qv/element-selector?origin=https://a.test/"));
    EXPECT_EQ(loggedMessages().filter("#handleUrl(url=ksn-demo://qv/element-selector?origin=http").size(), 2);
    EXPECT_FALSE(wasLogged("secret") || wasLogged("token"));
}

TEST_F(PublicCalls, DeepLinksAreTakenOrRefused) {
    const QString preview = R"(engagement._startNudgeDebug({"nudge":{"variantId":%1}}))";
    const struct {
        QString url;
        QString received;
        QString warning;
    } cases[] = {
        {"ksn-demo://qv/preview/42", preview.arg(42)},
        {"ksn-demo://qv/preview/+42/more?x=1", preview.arg(42)},
        {"ksn-://qv//preview/-7", preview.arg(-7)},
        {"ksn-demo://qv/preview/4x2", "", "Invalid Preview URL: "},
        {"ksn-demo://qv/preview/%2042", "", "Invalid Preview URL: "},
        {"ksn-demo://qv/preview/9223372036854775808", "", "Invalid Preview URL: "},
        {"ksn-demo://qv/preview", "", "Invalid Preview URL: "},
        {"ksn-demo://qv/share-link?qv-key=x" + QUrl::toPercentEncoding(hostile) + "&qv-key=xsecond",
         "shareLinkActions.handleShareLink(" + hostileJson + ")"},
        {"ksn-demo://qv/share-link?qv-key=%F0%9F%98%80", R"(shareLinkActions.handleShareLink(""))"},
        {"ksn-demo://qv/share-link?qv-key=", "", "Invalid Share Link URL, missing qv-key: "},
        {"ksn-demo://qv/element-selector?origin=https://a.test", "", "Invalid Element Selector URL, missing uuid: "},
        {"ksn-demo://qv/element-selector?uuid=1", "", "Invalid Element Selector URL, missing origin: "},
        {"ksn-demo://qv/element-selector?uuid=1&origin=no%20url", "", "Invalid Element Selector URL, missing origin: "},
        {"ksn-demo://example/preview/1", "", "Invalid Kestrelon Engagement URL: "},
        {"ksn-demo:/preview/1", "", "Invalid Kestrelon Engagement URL: "},
        {"ksn-demo://qv/settings"},
        {"ksn-demo://qv/"},
        {"https://qv/preview/1"},
        {""},
    };
    for (const auto& [url, received, warning] : cases) {
        SCOPED_TRACE(url.toStdString());
        const auto earlierWarnings = loggedMessages(KestrelonLogLevel::warn).size();
        EXPECT_EQ(sdk->handleUrl(QUrl(url)), !received.isEmpty());
        EXPECT_EQ(takeCalls().join('\n'), received);
        EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn).sliced(earlierWarnings).join('\n'),
                  warning.isEmpty() ? QString() : warning + url);
    }
}

} // namespace
} // namespace kestrelon::test
