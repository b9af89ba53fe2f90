#include "EngineTest.h"

#include "harness/HostApp.h"
#include "harness/NudgeFilePieces.h"
#include "harness/NudgeFixtures.h"
#include "harness/OpenedUrls.h"
#include "platform/BuildSettings.h"
#include "platform/RunLoop.h"
#include "support/JsonText.h"

#include <kestrelon/FlutterElementStore.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <future>

namespace kestrelon::test {
namespace {

class NudgeServices : public EngineTest {
protected:
    // The engine's answer, once the main queue has done its part.
    bool call(const QString& function, const QJsonValue& argument, const QString& second = "undefined") {
        const QString answer = eval("nudgeServices." + function + '(' + jsonArgument(argument) + ", " + second + ')');
        settle();
        return answer == "true";
    }

    bool link(const QString& value, const QJsonValue& operation = {}, const QString& forceNewTab = "false") {
        return call("linkExecutable", QJsonObject{{"type", "link"}, {"value", value}, {"operation", operation}},
                    forceNewTab);
    }

    QStringList opened() const { return QUrl::toStringList(system.urls()); }

    const QJsonObject nudge = nudgeJson({stepJson(modalJson()), stepJson(bannerJson())});
    const QJsonObject request{{"nudge", nudge}, {"stepIndex", 1}, {"theme", themeJson("darkMode")}};
    OpenedUrls system{{"https", "mailto", "file"}};
};

TEST_F(NudgeServices, RendersTheDecodedStepWithItsThemeAndTheGoodAnswers) {
    const auto answers = json(R"({"a": {"type": "nps", "blockId": "a", "value": 9, "max": 10}, "b": {}, "c": 3})");
    EXPECT_TRUE(call("renderNudge", merged(request, {{"surveyResponses", answers}})));
    EXPECT_TRUE(call("renderNudge", merged(request, {{"surveyResponses", "none"}})));

    ASSERT_EQ(sdk->renders.size(), 2);
    const auto& render = sdk->renders[0];
    EXPECT_TRUE(render.nudge == decoded<Nudge>(nudge));
    EXPECT_EQ(render.stepIndex, 1);
    EXPECT_TRUE(render.theme == NudgeTheme::resolve(themeJson("darkMode"), {}, FormFactorType::banner));
    EXPECT_EQ(render.answers.keys(), QStringList{"a"});
    EXPECT_TRUE(sdk->renders[1].answers.isEmpty());

    // The request is read from the engine's own UTF-8, which keeps every character.
    const QString title = QString::fromUtf8("Grüße ✓ 😀 \u2028 \\ \"");
    const QJsonObject worded = nudgeJson({stepJson(modalJson(), {}, {{"title", title}})});
    EXPECT_TRUE(call("renderNudge", merged(request, {{"nudge", worded}, {"stepIndex", 0}})));
    ASSERT_EQ(sdk->renders.size(), 3);
    EXPECT_EQ(sdk->renders[2].nudge.steps[0].title, title);
}

// The engine sends a theme beside the request, under a number that it changes whenever the text does: a theme of many
// megabytes is so parsed and prepared once however often it is drawn.
TEST_F(NudgeServices, ParsesAThemeBesideTheRequestOnceForEachNumber) {
    QJsonObject bare = request;
    bare.remove("theme");
    const auto numbered = [&bare](double number) { return merged(bare, {{"themeNumber", number}}); };
    const QString dark = jsonArgument(themeJson("darkMode"));
    const QString light = jsonArgument(themeJson("lightMode"));
    EXPECT_TRUE(call("renderNudge", numbered(1), dark));
    EXPECT_TRUE(call("renderNudge", numbered(1), light));
    EXPECT_TRUE(call("renderNudge", numbered(2), light));
    EXPECT_TRUE(call("renderNudge", request, light));
    ASSERT_EQ(sdk->renders.size(), 4);
    const NudgeTheme darkTheme = NudgeTheme::resolve(themeJson("darkMode"), {}, FormFactorType::banner);
    const NudgeTheme lightTheme = NudgeTheme::resolve(themeJson("lightMode"), {}, FormFactorType::banner);
    ASSERT_NE(darkTheme, lightTheme);
    EXPECT_TRUE(sdk->renders[0].theme == darkTheme);
    EXPECT_TRUE(sdk->renders[1].theme == darkTheme);
    EXPECT_TRUE(sdk->renders[2].theme == lightTheme);
    EXPECT_TRUE(sdk->renders[3].theme == darkTheme);

    const std::pair<QJsonObject, QString> refused[] = {{numbered(3), jsonArgument(QJsonArray())},
                                                       {numbered(3), "'{'"},
                                                       {numbered(3), "undefined"},
                                                       {numbered(3), "7"},
                                                       {bare, light},
                                                       {merged(bare, {{"themeNumber", "1"}}), light}};
    for (const auto& [refusedRequest, theme] : refused) {
        EXPECT_FALSE(call("renderNudge", refusedRequest, theme)) << theme.toStdString();
        EXPECT_TRUE(loggedMessages().last().startsWith("Nudge rendering failed: missing or invalid nudge parameters"));
    }
    EXPECT_EQ(sdk->renders.size(), 4);
}

// A theme whose JSON text stays with the native side: a large nudge file's. It goes beside the request as a holder,
// with the mode in the request, and is drawn as its text would be.
class HeldThemes : public NudgeServices {
protected:
    // Leaves a holder of `own` in the engine's `held`, as the bundle gets it from a large file.
    void hold(const QJsonObject& own) {
        const QJsonObject body{
            {"pad", QString(1 << 20, u'p')}, {"nudges", QJsonArray()}, {"theme", QJsonObject{{"theme", own}}}};
        const QString reply = QString::fromUtf8(replyWith(QJsonDocument(body).toJson(QJsonDocument::Compact)));
        eval("window.file = JSON.parse(openNudgeFile(" + *toJSONString(reply) + ")).data");
        eval("while (!JSON.parse(readNudgeFile(file)).done); window.held = {}; nudgeFileTheme(file, held);"
             "closeNudgeFile(file); held = held.theme");
        ASSERT_EQ(eval("typeof held"), "object");
    }

    // A render of the held theme under `number`, in `mode`.
    QString render(double number, const QString& mode) {
        QJsonObject bare = request;
        bare.remove("theme");
        const QJsonObject numbered = merged(bare, {{"themeNumber", number}, {"themeMode", mode}});
        return eval("nudgeServices.renderNudge(" + jsonArgument(numbered) + ", held)");
    }

    static NudgeTheme drawn(const QJsonObject& own, const QString& mode) {
        return NudgeTheme::resolve(QJsonObject{{"mode", mode}, {"theme", own}}, {}, FormFactorType::banner);
    }

    const QJsonObject both =
        merged(themeJson("lightMode")["theme"].toObject(), themeJson("darkMode")["theme"].toObject());
};

TEST_F(HeldThemes, AreDrawnAsTheirTextOnceForEachNumber) {
    hold(both);
    for (const auto& [number, mode] : {std::pair(1, "darkMode"), {2, "lightMode"}, {2, "darkMode"}}) {
        EXPECT_EQ(render(number, mode), "true");
        settle();
    }
    ASSERT_EQ(sdk->renders.size(), 3);
    ASSERT_NE(drawn(both, "darkMode"), drawn(both, "lightMode"));
    EXPECT_TRUE(sdk->renders[0].theme == drawn(both, "darkMode"));
    EXPECT_TRUE(sdk->renders[1].theme == drawn(both, "lightMode"));
    EXPECT_TRUE(sdk->renders[2].theme == drawn(both, "lightMode"));

    // A holder of anything else is no theme.
    eval("window.held = {}");
    EXPECT_EQ(render(3, "darkMode"), "false");
}

// The background queue prepares a held theme, and the renders that need it wait for it; so does everything that the
// engine sends after them, in the order in which it was sent.
TEST_F(HeldThemes, WaitForTheirPreparationAndKeepWhatFollowsBehindThem) {
    hold(both);
    std::promise<void> gate;
    backgroundQueue().post([opened = gate.get_future().share()] { opened.wait(); });
    EXPECT_EQ(render(1, "darkMode"), "true");
    const QJsonObject other = merged(nudge, {{"variantId", 2}, {"flagKey", "other"}});
    EXPECT_EQ(eval("nudgeServices.closeStep(" + jsonArgument(other) + ", 1)"), "true");
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(sdk->calls, QStringList());

    gate.set_value();
    settle();
    EXPECT_EQ(sdk->calls, (QStringList{"render welcome", "close other"}));
    ASSERT_EQ(sdk->renders.size(), 1);
    EXPECT_TRUE(sdk->renders[0].theme == drawn(both, "darkMode"));
}

// What waited is dropped once the engine's delegate has gone, as when the host lets go of the SDK meanwhile: a click
// that the engine asked for then is never made.
TEST_F(HeldThemes, WhatWaitsForThemIsDroppedOnceTheSdkIsGone) {
    HostApp app;
    hold(both);
    std::promise<void> gate;
    backgroundQueue().post([opened = gate.get_future().share()] { opened.wait(); });
    EXPECT_EQ(render(1, "darkMode"), "true");
    EXPECT_EQ(eval("nudgeServices.clickElement('primaryButton')"), "true");
    const std::weak_ptr<RecordingDelegate> released = std::exchange(sdk, std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(released.expired());

    gate.set_value();
    settle();
    EXPECT_EQ(app.primaryClicks, 0);
}

// An engine may send thousands in one turn. The main thread draws only what would still be on screen: a render that a
// later render or close of the same nudge replaces before it is drawn is dropped, and the order of the rest is kept.
TEST_F(NudgeServices, DrawsNoRenderThatALaterRenderOrCloseOfItsNudgeReplaces) {
    const auto titled = [this](const QString& title, qint64 variantId = 1) {
        return merged(nudge, {{"title", title}, {"variantId", variantId}, {"flagKey", title.toLower()}});
    };
    const auto render = [&](const QString& title, qint64 variantId = 1) {
        return "nudgeServices.renderNudge(" + jsonArgument(merged(request, {{"nudge", titled(title, variantId)}})) +
               ");";
    };
    eval(render("First") + render("Other", 2) + render("Second") + "nudgeServices.closeStep(" +
         jsonArgument(titled("Second")) + ", 1);" + render("Third"));
    settle();
    EXPECT_EQ(sdk->calls, (QStringList{"render other", "close second", "render third"}));
    ASSERT_EQ(sdk->renders.size(), 2);
    EXPECT_EQ(sdk->renders[1].nudge.title, "Third");

    // Once drawn, a render stays drawn: the next one replaces it on screen.
    for (const QString title : {"Fourth", "Fifth"}) {
        EXPECT_EQ(eval(render(title)), "true");
        settle();
    }
    EXPECT_EQ(sdk->calls.sliced(3), (QStringList{"render fourth", "render fifth"}));
}

TEST_F(NudgeServices, RefusesARenderThatCannotBeShown) {
    const Case cases[] = {{R"({"stepIndex": 2})", "Invalid step index"},
                          {R"({"stepIndex": -1})", "Invalid step index"},
                          {R"({"stepIndex": 4294967296})", "Invalid step index"},
                          {R"({"stepIndex": "0"})", "missing or invalid nudge parameters"},
                          {R"({"stepIndex": 0.5})", "missing or invalid nudge parameters"},
                          {R"({"theme": []})", "missing or invalid nudge parameters"},
                          {R"({"nudge": {}})", "error initializing Nudge "}};
    for (const auto& [change, reason] : cases) {
        EXPECT_FALSE(call("renderNudge", merged(request, json(change).toObject()))) << change.toStdString();
        EXPECT_TRUE(loggedMessages().last().startsWith("Nudge rendering failed: " + reason)) << change.toStdString();
    }
    expectError("Failed to parse arguments JSON for renderNudge");
    EXPECT_FALSE(call("renderNudge", QJsonArray()));
    EXPECT_EQ(sdk->calls, QStringList());
}

TEST_F(NudgeServices, ClosesAStepGivenANudgeAndAnyNumber) {
    expectError("Failed to perform closeStep, invalid parameters");
    expectError("Failed to perform closeStep, unable to initialize nudge from string: {}");
    EXPECT_FALSE(call("closeStep", nudge));
    EXPECT_FALSE(call("closeStep", QJsonObject(), "0"));
    EXPECT_TRUE(call("closeStep", nudge, "99.5"));
    EXPECT_EQ(sdk->calls, QStringList{"close welcome"});
}

TEST_F(NudgeServices, ClicksAControlUnlessFlutterTakesTheTap) {
    HostApp app;
    expectError("Failed to perform clickElement, unable to find view with selector: titleLabel");
    expectError("Failed to perform clickElement, unable to find view with selector: undefined");
    EXPECT_EQ(eval("['primaryButton', 'titleLabel', undefined].map(nudgeServices.clickElement)"), "true,true,true");
    settle();
    EXPECT_EQ(app.primaryClicks, 1);

    auto& store = FlutterElementStore::shared();
    store.update({{{"identifier", "primaryButton"}, {"x", 0}, {"y", 0}, {"width", 9}, {"height", 9}}});
    store.triggerTapHandler = [](auto&) { return true; };
    eval("nudgeServices.clickElement('primaryButton')");
    settle();
    store.triggerTapHandler = nullptr;
    store.deactivate();
    EXPECT_EQ(app.primaryClicks, 1);
    EXPECT_TRUE(wasLogged("clickElement forwarded to Flutter for selector: primaryButton"));
}

TEST_F(NudgeServices, RoutesToATrimmedScreenWhenThereIsARouter) {
    expectError("Failed to perform linkExecutable, no router registered");
    expectError("Failed to perform linkExecutable, invalid router operation: empty screen identifier");
    EXPECT_FALSE(link("Home", "router"));
    sdk->hostRouter = [this](const QString& screen) { sdk->record("route " + screen); };
    EXPECT_FALSE(link(" \n", "router"));
    EXPECT_TRUE(link("\u2003Home\n", "router"));
    EXPECT_EQ(sdk->calls, QStringList{"route Home"});
}

TEST_F(NudgeServices, OpensOnlyPlainWebLinksInTheAppAndThoseAfterAPause) {
    EXPECT_TRUE(link("https://a.test/1") && link("https://a.test/2", "self", "1"));
    EXPECT_TRUE(link("https://a.test/3", "blank") && link("https://a.test/4", "self", "true"));
    EXPECT_TRUE(link("HTTPS://a.test/5") && link("mailto:a@a.test"));
    EXPECT_EQ(opened(), (QStringList{"https://a.test/3", "https://a.test/4", "https://a.test/5", "mailto:a@a.test"}));

    advanceClock(299ms);
    EXPECT_EQ(sdk->calls, QStringList());
    advanceClock(2ms);
    EXPECT_EQ(sdk->calls, (QStringList{"browse https://a.test/1", "browse https://a.test/2"}));
    EXPECT_EQ(opened().size(), 4);

    sdk->hasInAppBrowser = false;
    link("https://a.test/6");
    advanceClock(1s);
    EXPECT_EQ(opened().last(), "https://a.test/6");
}

TEST_F(NudgeServices, OpensNeitherBrokenLinksNorLocalFiles) {
    expectError("Failed to perform linkExecutable, malformed URL: https://[");
    expectError("Failed to perform linkExecutable, missing URL scheme: a.test/page");
    expectError("Failed to perform linkExecutable, unable to decode link action: ");
    EXPECT_FALSE(link("https://[") || link("a.test/page") || link("https://a.test", "sideways"));
    link("FILE:///usr/bin/env");
    advanceClock(1s);
    EXPECT_EQ(opened() + sdk->calls, QStringList());
    EXPECT_TRUE(wasLogged("Unable to open URL: file:///usr/bin/env"));
}

TEST_F(NudgeServices, LogsALinkThatDoesNotOpenWithoutItsUserInformation) {
    expectError("Failed to present safari view controller, unable to open URL: http://a.test/page");
    sdk->hasInAppBrowser = false;
    link("http://user:secret@a.test/page");
    link("file://user:secret@host/usr/bin/env");
    expectError("Failed to perform linkExecutable, malformed URL: https://a.test:port/page");
    expectError("Failed to perform linkExecutable, malformed URL: //[/page");
    expectError("Failed to perform linkExecutable, malformed URL: https://a.test:port/?to=https%3a%2F%2Fb.test");
    EXPECT_FALSE(link("https://user:secret@a.test:port/page") || link("//user:secret@[/page") ||
                 link("https://a.test:port/?to=https%3a%2F%2Fuser%3Asecret%40b.test"));
    advanceClock(1s);
    EXPECT_TRUE(wasLogged("Unable to open URL: file://host/usr/bin/env"));
    EXPECT_FALSE(wasLogged("user") || wasLogged("secret"));
}

TEST_F(NudgeServices, AsksForAReviewInTheSceneOrElseInTheStore) {
    buildSettings().storeHost = "store.test";
    const QJsonObject action{{"type", "app_review"}, {"appStoreId", "12/../3?x#y"}};
    {
        const HostApp app;
        EXPECT_TRUE(call("appReviewExecutable", action));
        EXPECT_TRUE(wasLogged("App Store review requested via StoreKit (scene)."));
    }
    expectError("Failed to request review flow: no scene.");
    {
        OpenedUrls store({"itms-apps"});
        call("appReviewExecutable", action);
        EXPECT_EQ(QUrl::toStringList(store.urls(), QUrl::FullyEncoded),
                  QStringList{"itms-apps://store.test/app/id12%2F..%2F3%3Fx%23y?action=write-review"});
    }
    expectError("Failed to open app page: no app ID.");
    call("appReviewExecutable", QJsonObject{{"type", "app_review"}});
    EXPECT_EQ(opened(), QStringList());

    // Nothing opens the store's own scheme now.
    call("appReviewExecutable", merged(action, {{"appStoreId", "7"}}));
    EXPECT_EQ(opened(), QStringList{"https://store.test/app/id7"});
}

TEST_F(NudgeServices, TheDefaultModeFollowsTheHostsPalette) {
    HostApp app;
    EXPECT_EQ(eval("nudgeServices.getDefaultUIMode()"), "lightMode");
    app.setPalette(QPalette(Qt::black));
    settle();
    EXPECT_EQ(eval("nudgeServices.getDefaultUIMode()"), "darkMode");
}

TEST_F(NudgeServices, DescribesTheDeviceAndLeavesOutWhatIsUnknown) {
    const auto restore = qScopeGuard([locale = QLocale()] { QLocale::setDefault(locale); });
    const auto describe = [this] { return json(eval("nudgeServices.enrichUser()")).toObject(); };
    QLocale::setDefault(QLocale("de_AT"));
    QCoreApplication::setApplicationVersion("4.2");
    const QJsonObject full = describe();
    EXPECT_EQ((QJsonArray{full["platform"], full["language"], full["country"], full["version"]}),
              (QJsonArray{"iOS", "de", "AT", "4.2"}));

    QLocale::setDefault(QLocale::c());
    QCoreApplication::setApplicationVersion({});
    EXPECT_EQ(describe().keys().join(' '),
              "device_brand device_family device_manufacturer device_model os_name os_version platform");
}

} // namespace
} // namespace kestrelon::test
