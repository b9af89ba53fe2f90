#include "EngineTest.h"

#include "harness/HostApp.h"
#include "harness/LoopbackServer.h"
#include "harness/ScopedTimeLimit.h"

#include "engine/js/JSContext.h"
#include "engine/js/JSContextWrapper.h"

#include <QTabWidget>

namespace kestrelon::test {
namespace {

using AsyncCalls = EngineTest;

TEST_F(AsyncCalls, AnswerAnUnknownHandlerAndUnreadableArguments) {
    expectError("No handler registered for function: nobody");
    expectError("Failed to parse arguments JSON: []");
    EXPECT_EQ(await("native('nobody', {}).then(JSON.stringify)"),
              R"({"id":"call \"0\"","data":"","error":"Handler not found: nobody"})");
    EXPECT_EQ(await("native('fetch', []).then((reply) => reply.error)"),
              "Invalid parameters: Failed to parse arguments JSON");
}

// The reply arrives as values, not as a script: its text comes back as it was, whatever it holds.
TEST_F(AsyncCalls, RepliesCarryTheirTextUnchangedAndNeedAReceiver) {
    expectError("No handler registered for function: ");
    EXPECT_EQ(await(R"(native('a"\\\n\u2028', {}).then((reply) =>
                  Object.keys(reply) + ':' + (reply.error === 'Handler not found: a"\\\n\u2028')))"),
              "id,data,error:true");

    expectError("The engine has no function onNativeMessage to take the reply to a native call");
    eval("delete window.onNativeMessage; callNativeFunction('nobody', '1', '{}')");
    EXPECT_TRUE(waitUntil([] { return wasLogged("no function onNativeMessage"); }));
}

TEST_F(AsyncCalls, AnElementIsVisibleOnlyOnTheCurrentScreen) {
    HostApp app;
    const auto isVisible = [this](const QJsonValue& selector) {
        return callNative("isElementVisible", {{"selector", selector}})["data"].toString();
    };
    EXPECT_EQ(isVisible("primaryButton"), "true");
    EXPECT_EQ(isVisible("firstButton"), "false");
    EXPECT_EQ(isVisible("missing"), "false");
    EXPECT_EQ(isVisible(5), "false");
    app.tabs->setCurrentWidget(app.settingsPage);
    EXPECT_EQ(isVisible("firstButton"), "true");
}

TEST_F(AsyncCalls, TheToolbarHandlersAlwaysAnswerTrue) {
    EXPECT_EQ(callNative("showDebugToolbar")["data"], "true");
    EXPECT_EQ(callNative("hideDebugToolbar")["data"], "true");
    EXPECT_EQ(sdk->calls, (QStringList{"show toolbar", "hide toolbar"}));
    sdk.reset();
    EXPECT_EQ(callNative("hideDebugToolbar")["data"], "true");
}

class Fetch : public EngineTest {
protected:
    QJsonObject fetch(const QString& options = "{}") {
        const auto reply = callNative("fetch", {{"url", server.origin() + "/a?b=c"}, {"options", json(options)}});
        EXPECT_EQ(reply["error"], "");
        return json(reply["data"].toString()).toObject();
    }

    LoopbackServer server;
};

TEST_F(Fetch, LogsItsAddressWithoutTheUserInformation) {
    callNative("fetch", {{"url", QString(server.origin()).replace("//", "//user:secret@") + "/a"}});
    EXPECT_TRUE(loggedMessages().contains("Starting network request to: " + server.origin() + "/a"));
    // An address that is refused is logged, and answered, without it too.
    const std::pair<QString, QString> refused[] = {{"ftp://bob:SECRET@127.0.0.1/x", "ftp://127.0.0.1/x"},
                                                   {"http://bob:SECRET@[/x", "http://[/x"}};
    for (const auto& [url, logged] : refused) {
        expectError("Network request failed: Invalid URL: " + logged);
        EXPECT_EQ(callNative("fetch", {{"url", url}})["error"], "Network request failed: Invalid URL: " + logged);
    }
    EXPECT_FALSE(wasLogged("user") || wasLogged("secret") || wasLogged("bob") || wasLogged("SECRET"));
}

TEST_F(Fetch, CarriesRequestAndResponseUnchanged) {
    const QString body = "{\"text\": \"a\\\\b\"}\r\n\u2028😀\x01";
    server.respond("/a", {.status = 201, .body = body.toUtf8(), .headers = {{"X-Answer", "42"}}});
    const QJsonObject response = fetch(R"({"method": "PUT", "headers": {"X-Key": "k"}, "body": "é"})");

    EXPECT_EQ(response["data"], body);
    EXPECT_EQ(response["statusText"], "Created");
    EXPECT_EQ(response["headers"]["X-Answer"], "42");
    const auto request = server.requests().value(0);
    EXPECT_EQ((QStringList{request.method, request.target, request.headers["x-key"], request.body}),
              (QStringList{"PUT", "/a?b=c", "k", "é"}));
}

TEST_F(Fetch, AnyStatusIsAnAnswerAndAnUnusableBodyIsAnEmptyObject) {
    const std::tuple<int, QByteArray, bool, QString> cases[] = {
        {200, "", true, "{}"},
        {399, "\xff", true, "{}"},
        {400, "bad", false, "bad"},
        {503, "a\xc3", false, "{}"},
        {200, "\xef\xbb\xbf", true, "{}"},
        {200, "\xef\xbb\xbf[\"\\u00e9\"]", true, "[\"\\u00e9\"]"}};
    for (const auto& [status, body, isOk, data] : cases) {
        server.respond("/a", {.status = status, .body = body});
        const QJsonObject response = fetch();
        EXPECT_EQ((QJsonArray{response["status"], response["ok"], response["data"]}), (QJsonArray{status, isOk, data}));
    }
    EXPECT_EQ(server.requests().value(0).method, "GET");
}

TEST_F(Fetch, IgnoresHeadersAndBodiesThatAreNotText) {
    fetch(R"({"method": "POST", "headers": {"X-A": "a", "X-B": 1}, "body": {"a": 1}})");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(server.requests()[0].headers.contains("x-a"));
    EXPECT_EQ(server.requests()[0].body, "");
}

TEST_F(Fetch, FailsWithoutSendingWhatIsMalformedOrNotForTheWeb) {
    const Case cases[] = {
        {R"({"url": 1})", "Invalid parameters: Missing URL parameter"},
        {R"({"url": "file:///etc/passwd"})", "Network request failed: Invalid URL: file:///etc/passwd"},
        {R"({"url": "qrc:/kestrelon/engagement.js"})", "Network request failed: Invalid URL: qrc:"},
        {R"({"url": "ORIGIN/a\r\nX: y"})", "Network request failed: Invalid URL: "},
        {R"({"url": "ORIGIN", "options": {"method": "GET / HTTP/1.1\r\n"}})", "Invalid parameters: "},
        {R"({"url": "ORIGIN", "options": {"headers": {"A": "b\r\nC: d"}}})", "Invalid parameters: "},
        {R"({"url": "ORIGIN", "options": {"headers": {"A: b\nC": "d"}}})", "Invalid parameters: "},
        {R"({"url": ")" + LoopbackServer::deadOrigin() + R"("})", "Network request failed: Connection refused"},
    };
    expectError("Network error: Connection refused");
    for (auto [args, error] : cases) {
        expectError(error);
        const QJsonObject reply = callNative("fetch", json(args.replace("ORIGIN", server.origin())).toObject());
        EXPECT_THAT(reply["error"].toString().toStdString(), testing::StartsWith(error.toStdString()));
        EXPECT_EQ(reply["data"], "");
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Reading a long reply takes time in proportion, so its turn has more; a turn that only loops is still ended. The
// reply is long enough that its turn has several times what it takes, even on a busy machine.
TEST_F(Fetch, TheTurnThatTakesALongReplyHasTimeToReadIt) {
    const ScopedTimeLimit limit(100ms);
    start({}, bundleSource + R"(
        window.onNativeMessage = (reply) => {
            const end = Date.now() + 120;
            while (Date.now() < end);
            seen.push(reply.data.length);
        };)");
    server.respond("/a", {.body = QByteArray(4'000'000, 'a')});
    eval("callNativeFunction('fetch', '1', JSON.stringify({url: '" + server.origin() + "/a'}))");
    EXPECT_TRUE(waitUntil([&] { return eval("seen.join()") != ""; }));
    EXPECT_GT(eval("seen[0]").toLongLong(), 4'000'000);

    expectError("No handler registered for function: nobody");
    expectError("Ended a script of the engine that ran for longer than 100 ms");
    allowError("interrupted");
    eval("callNativeFunction('nobody', '2', '{}')");
    EXPECT_TRUE(waitUntil([] { return wasLogged("Ended a script"); }));
    EXPECT_EQ(eval("seen.length"), "1");
}

// What the engine's heap holds, as QuickJS counts it.
std::size_t engineHeap(ContextManager& host) {
    JSMemoryUsage usage{};
    host.performSync([&](JSContext& js) { JS_ComputeMemoryUsage(js.core().runtime(), &usage); });
    return std::size_t(usage.malloc_size);
}

// A large body that the engine only hands on stays native: the reply holds a small holder in place of its text, which
// opens once, as the nudge file that the body is. Holders that are dropped or never opened go with the engine.
TEST_F(Fetch, ALargeBodyThatTheEngineHandsOnNeverEntersItsHeap) {
    QJsonArray nudges;
    for (int index = 0; index < 3'000; ++index)
        nudges.append(QJsonObject{{"variantId", index}, {"title", QString("\"é😀\n\\ ").repeated(100)}});
    const QJsonObject own{{"lightMode", QJsonObject{{"varOverrides", QJsonObject{{"--accent", "#ff0000"}}}}}};
    const QJsonObject file{{"nudges", nudges}, {"theme", QJsonObject{{"mode", "darkMode"}, {"theme", own}}}};
    const QByteArray body = QJsonDocument(file).toJson();
    ASSERT_GT(body.size(), 2 << 20);
    server.respond("/a", {.status = 201, .body = "\xEF\xBB\xBF" + body});
    start({}, bundleSource + "window.onNativeMessage = (reply) => { window.kept = reply; };");
    const auto fetchKept = [&](bool holdsLargeBody) {
        eval("window.kept = undefined");
        eval(QString("callNativeFunction('fetch', '1', JSON.stringify({url: '%1/a', holdsLargeBody: %2}))")
                 .arg(server.origin(), holdsLargeBody ? "true" : "false"));
        return waitUntil([&] { return eval("typeof kept") == "object"; });
    };

    const std::size_t before = engineHeap(*host);
    ASSERT_TRUE(fetchKept(true));
    EXPECT_LT(engineHeap(*host), before + body.size() / 8);
    expectAll({{"typeof kept.data", "object"}, {"kept.error", ""}, {"Object.keys(kept.data).length", "0"}});
    const QJsonObject head = json(eval("openNudgeFile(kept.data)")).toObject();
    EXPECT_EQ((QJsonArray{head["status"], head["ok"], head["statusText"], head["data"].isDouble()}),
              (QJsonArray{201, true, "Created", true}));
    EXPECT_EQ(eval("openNudgeFile(kept.data)"), "undefined");
    QJsonArray read;
    QJsonObject end;
    for (int call = 0; call < 1'000 && end.isEmpty(); ++call) {
        const QJsonObject piece = json(eval(QString("readNudgeFile(%1)").arg(head["data"].toInteger()))).toObject();
        ASSERT_FALSE(piece.isEmpty());
        if (piece["done"].toBool())
            end = piece;
        for (const QJsonValue nudge : piece["nudges"].toArray())
            read.append(nudge);
    }
    EXPECT_EQ(read, nudges);
    // Of the theme the engine gets only what it reads, and a holder of the rest.
    EXPECT_EQ(end["theme"], (QJsonObject{{"mode", "darkMode"}}));
    EXPECT_TRUE(end["themeKey"].isString());
    eval(QString("window.theme = {}; nudgeFileTheme(%1, theme)").arg(head["data"].toInteger()));
    expectAll({{"typeof theme.theme", "object"}, {"Object.keys(theme.theme).length", "0"}});
    EXPECT_LT(engineHeap(*host), before + body.size() / 8);
    EXPECT_EQ(eval(QString("readNudgeFile(%1)").arg(head["data"].toInteger())), "undefined");

    // Without asking, the body comes as text.
    ASSERT_TRUE(fetchKept(false));
    EXPECT_EQ(eval("typeof kept.data"), "string");
    EXPECT_GT(engineHeap(*host), before + body.size());
    // Dropped unopened, and kept unopened until the engine ends.
    ASSERT_TRUE(fetchKept(true));
    eval("kept = undefined");
    ASSERT_TRUE(fetchKept(true));
}

// A theme of many variables takes the engine several times its text as objects, so a file of a few hundred KiB is held
// too; a small one comes as text, which the engine reads at once.
TEST_F(Fetch, ABodyOfAFewHundredKiBIsHeldAndASmallOneComesAsText) {
    const auto fileOf = [](int variables) {
        QJsonObject overrides;
        for (int index = 0; index < variables; ++index)
            overrides.insert(QString("--v%1").arg(index), QString("var(--v%1)").arg(index + 1));
        const QJsonObject own{{"lightMode", QJsonObject{{"varOverrides", overrides}}}};
        return QJsonDocument(QJsonObject{{"nudges", QJsonArray()}, {"theme", QJsonObject{{"theme", own}}}}).toJson();
    };
    const QByteArray chained = fileOf(10'000);
    ASSERT_GT(chained.size(), 300 << 10);
    ASSERT_LT(chained.size(), 1 << 20);
    server.respond("/chained", {.status = 200, .body = chained});
    server.respond("/small", {.status = 200, .body = fileOf(100)});
    start({}, bundleSource + "window.onNativeMessage = (reply) => { window.kept = reply; };");
    for (const auto& [path, kind] : {std::pair{"chained", "object"}, std::pair{"small", "string"}}) {
        eval("window.kept = undefined");
        eval(QString("callNativeFunction('fetch', '1', JSON.stringify({url: '%1/%2', holdsLargeBody: true}))")
                 .arg(server.origin(), path));
        ASSERT_TRUE(waitUntil([&] { return eval("typeof kept") == "object"; })) << path;
        EXPECT_EQ(eval("typeof kept.data"), kind) << path;
    }
}

TEST_F(Fetch, ASlowAnswerHoldsNoOtherBack) {
    server.staySilent("/slow");
    eval("native('fetch', {url: '" + server.origin() + "/slow'}).then(() => seen.push('slow'))");
    EXPECT_EQ(fetch()["status"], 404);
    EXPECT_EQ(eval("seen"), "");
}

} // namespace
} // namespace kestrelon::test
