// Nudge files far beyond any real project's. What they cost the host is measured by the benchmarks ("hostile/..."):
// these only show that the work is done, and within the harness's patience.

#include "engine/ContextManager.h"
#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QJsonDocument>

#include <algorithm>

namespace kestrelon::test {
namespace {

// None is due at start.
QJsonArray nudgesAwaitingAnEvent(int count) {
    const QJsonObject step = stepJson(modalJson(), {markdownJson("Something new"), buttonJson("Next")});
    const QJsonObject trigger{{"type", "analytics_event"}, {"data", QJsonObject{{"event", "Checkout"}}}};
    QJsonArray nudges;
    for (int index = 0; index < count; ++index)
        nudges.append(nudgeJson(
            {step},
            {{"variantId", index + 1}, {"flagKey", QString("nudge-%1").arg(index)}, {"triggerConfig", trigger}}));
    return nudges;
}

// The engine is asked from its own queue, so that a load that holds it up makes the wait run out rather than block.
// Each answer says how many pieces of the file the engine had read by then, and how many nudges it listed.
struct ListedCount {
    std::atomic<bool> isAsking = false;
    std::atomic<qint64> count = -1;
    std::mutex mutex;
    QList<std::pair<qint64, qint64>> answers;
};

// Asks the engine from its own queue, unless it is still asking, for a counter of the script's and the length of the
// list, as the engine has them between its turns, until `count` nudges are listed. Then says whether the counter went
// past `least`, and whether an answer came, with nothing listed yet, while the counted work was under way.
testing::AssertionResult isAnsweredMeanwhile(ContextManager& engine, const QString& counter, qint64 count,
                                             qint64 least) {
    const auto listed = std::make_shared<ListedCount>();
    const auto ask = [&engine, listed, counter] {
        if (listed->isAsking.exchange(true))
            return;
        engine.evaluateAsync(
            "[" + counter + ", engagement.qv.list().length].join()", [listed](const auto& value, const auto&) {
                const QStringList answer = value ? value->toString().value_or("").split(',') : QStringList();
                listed->count = answer.size() == 2 ? answer[1].toLongLong() : -1;
                const std::lock_guard lock(listed->mutex);
                if (answer.size() == 2)
                    listed->answers.append({answer[0].toLongLong(), answer[1].toLongLong()});
                listed->isAsking = false;
            });
    };
    if (!waitUntil([&] {
            ask();
            return listed->count == count;
        }))
        return testing::AssertionFailure() << "Listed: " << listed->count;
    const std::lock_guard lock(listed->mutex);
    const qint64 all = listed->answers.last().first;
    if (all <= least)
        return testing::AssertionFailure() << "Counted " << all << " " << counter.toStdString();
    if (std::ranges::none_of(listed->answers, [&](const auto& answer) {
            return answer.first > 0 && answer.first < all && answer.second == 0;
        }))
        return testing::AssertionFailure() << "No answer came meanwhile, of " << listed->answers.size();
    return testing::AssertionSuccess();
}

// A file so large is read a piece at a time, and calls that come meanwhile are answered between the pieces.
TEST(HostileFiles, TensOfThousandsOfNudgesAreLoadedAndListed) {
    constexpr int count = 40'000;
    HostApp host;
    SdkFixture sdk;
    // Uncompressed: Qt refuses an answer that inflates more than 40 times beyond 10 MiB, as these would.
    const QJsonObject file{{"nudges", nudgesAwaitingAnEvent(count)}};
    sdk.server.respond(SdkFixture::nudgesPath, {.body = QJsonDocument(file).toJson(QJsonDocument::Compact),
                                                .contentType = "application/json; charset=utf-8"});
    sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options());
    ContextManager& engine = sdk.facade().contextManager();
    engine.evaluateToString("const read = readNudgeFile; globalThis.pieces = 0;"
                            "globalThis.readNudgeFile = (file, into) => (++pieces, read(file, into));");
    sdk.engagement->boot("user-1");
    EXPECT_TRUE(isAnsweredMeanwhile(engine, "pieces", count, 10)) << "while the file was read";
    EXPECT_EQ(sdk.engagement->list().size(), count);
}

// The engine checks and sorts so many a batch at a time, and the outcome is that of doing it at once: in order of
// priority and then sub-priority (either missing counts as 0, a number in a text as that number), equals in the order
// of the file, each variant id with its first entry, and a warning for each that is skipped.
TEST(HostileFiles, ThousandsOfNudgesCheckedInBatchesComeOutAsIfCheckedAtOnce) {
    constexpr int count = 5'000;
    const auto priorityOf = [](int index) { return index % 7; };
    const auto subPriorityOf = [](int index) { return index % 5 == 0 ? 0 : index % 3 - 1; };
    QJsonArray nudges;
    for (const QJsonValue& nudge : nudgesAwaitingAnEvent(count)) {
        const int index = int(nudges.size());
        QJsonObject keyed = merged(nudge.toObject(), {{"priority", priorityOf(index)}});
        if (index % 5 != 0)
            keyed.insert("subPriority", index % 2 == 0 ? QJsonValue(subPriorityOf(index))
                                                       : QJsonValue(QString::number(subPriorityOf(index))));
        if (priorityOf(index) == 0 && index % 4 == 0)
            keyed.remove("priority");
        nudges.append(keyed);
    }
    nudges.append(merged(nudges[10].toObject(), {{"title", "Again"}}));
    QJsonObject stepless = merged(nudges[20].toObject(), {{"variantId", count + 1}});
    stepless.remove("steps");
    nudges.append(stepless);
    HostApp host;
    SdkFixture sdk(nudges);
    sdk.boot();

    QList<qint64> expected;
    for (int index = 0; index < count; ++index)
        expected.append(index + 1);
    std::ranges::stable_sort(expected, std::greater<>(),
                             [&](qint64 id) { return std::pair(priorityOf(int(id - 1)), subPriorityOf(int(id - 1))); });
    QList<qint64> listed;
    for (const GuideOrSurvey& entry : sdk.engagement->list())
        listed.append(entry.id);
    EXPECT_EQ(listed, expected);
    QStringList skipped;
    for (const QString& message : loggedMessages(KestrelonLogLevel::warn))
        if (message.contains("skipped the nudge at "))
            skipped << message.section("skipped the nudge at ", 1);
    EXPECT_EQ(skipped, (QStringList{"index 5000: variantId 11 is used twice",
                                    R"(index 5001: "steps" is missing or malformed)"}));
}

// Once every nudge of a replaced project of many is let go of, what they held goes back to the system, and only then:
// the next file's body is read on another thread, which would otherwise take new memory beside it. A small project's
// is not worth the while.
TEST(HostileFiles, WhatAReplacedProjectOfManyNudgesHeldIsHandedBackOnceItIsLetGoOf) {
    HostApp host;
    SdkFixture sdk(nudgesAwaitingAnEvent(1'000));
    sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options());
    ContextManager& engine = sdk.facade().contextManager();
    EXPECT_EQ(engine.evaluateToString("typeof handBackFreedMemory"), "function");
    engine.evaluateToString("const handBack = handBackFreedMemory; globalThis.handedBack = 0;"
                            "globalThis.handBackFreedMemory = () => (++handedBack, handBack());");
    sdk.boot();
    const auto handedBack = [&] { return engine.evaluateToString("handedBack").value_or("").toInt(); };
    for (const auto& [count, expected] : {std::pair(50, 1), std::pair(60, 1), std::pair(1'000, 1), std::pair(5, 2)}) {
        SCOPED_TRACE(count);
        sdk.serve(nudgesAwaitingAnEvent(count));
        sdk.engagement->refresh();
        ASSERT_TRUE(waitUntil([&] { return sdk.engagement->list().size() == count; }));
        settle();
        EXPECT_TRUE(waitUntil([&] { return handedBack() == expected; }));
        settle();
        EXPECT_EQ(handedBack(), expected);
    }
}

// A priority that is no number orders nothing, and the nudge is still loaded with the others.
TEST(HostileFiles, ANudgeWhosePriorityIsNoNumberIsLoadedAll) {
    QJsonArray nudges;
    for (const QJsonValue& priority : {QJsonValue(2), QJsonValue("high"), QJsonValue(QJsonObject()), QJsonValue(3)})
        nudges.append(merged(nudgesAwaitingAnEvent(nudges.size() + 1).last().toObject(), {{"priority", priority}}));
    HostApp host;
    SdkFixture sdk(nudges);
    sdk.boot();
    QList<qint64> listed;
    for (const GuideOrSurvey& entry : sdk.engagement->list())
        listed.append(entry.id);
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (QList<qint64>{1, 2, 3, 4}));
}

} // namespace
} // namespace kestrelon::test

namespace kestrelon::test {
namespace {

// What the engine makes of a nudge file of more than a MiB, which it reads a piece at a time: the same as of the file
// parsed at once. Each is the body's text, and how many it lists, or none for a file that it turns down as a whole.
TEST(HostileFiles, ALargeFileReadInPiecesIsTakenOrTurnedDownAsAWhole) {
    const QByteArray nudges =
        QJsonDocument(nudgesAwaitingAnEvent(3'000)).toJson(QJsonDocument::Compact).chopped(1).sliced(1);
    const QByteArray three = QJsonDocument(nudgesAwaitingAnEvent(3)).toJson(QJsonDocument::Compact);
    const QByteArray padding = '"' + QByteArray(1 << 20, 'p') + '"';
    const QByteArray whole = R"({"pad":)" + padding + R"(,"nudges":[)" + nudges + "]}";
    const QByteArray longTitled =
        QJsonDocument(merged(nudgesAwaitingAnEvent(3'001).last().toObject(), {{"title", QString(2 << 20, u't')}}))
            .toJson(QJsonDocument::Compact);
    const struct {
        QByteArray body;
        std::optional<int> listed;
    } cases[] = {
        {whole, 3'000},
        {"\n\t " + whole + " \r\n", 3'000},
        {R"({"nudges":[)" + nudges + "," + longTitled + "]}", 3'001},
        {R"({"nud\u0067es":[)" + nudges + "],\"pad\":" + padding + "}", 3'000},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding + R"(,"nudges":)" + three + "}", 3},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding + R"(,"nudges":{}})", std::nullopt},
        {R"({"pad":)" + padding + "}", std::nullopt},
        {whole + "x", std::nullopt},
        {whole.chopped(2), std::nullopt},
        {"[" + whole + "]", std::nullopt},
        {R"({"nudges":[)" + nudges + R"(,{"variantId":01}],"pad":)" + padding + "}", std::nullopt},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding.chopped(1) + "\x01\"}", std::nullopt},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding + R"(,"more":[1,]})", std::nullopt},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding + R"(,"more":tru})", std::nullopt},
        {R"({"nudges":[)" + nudges + R"(],"pad":)" + padding + R"(,"more":"\x"})", std::nullopt},
    };
    for (const auto& [body, listed] : cases) {
        SCOPED_TRACE(body.left(40).toStdString() + "..." + body.right(40).toStdString());
        const qsizetype earlier = loggedMessages(KestrelonLogLevel::warn).filter("could not load").size();
        HostApp host;
        SdkFixture sdk;
        sdk.server.respond(SdkFixture::nudgesPath, {.body = body, .contentType = "application/json; charset=utf-8"});
        sdk.boot();
        EXPECT_EQ(sdk.engagement->list().size(), listed.value_or(0));
        const QStringList warnings = loggedMessages(KestrelonLogLevel::warn).filter("could not load").sliced(earlier);
        EXPECT_EQ(warnings, listed ? QStringList()
                                   : QStringList{R"(Engine: could not load the nudges: the answer is not a JSON )"
                                                 R"(object with a "nudges" array)"});
    }
}

} // namespace
} // namespace kestrelon::test

namespace kestrelon::test {
namespace {

// Three ordinary nudges, and one of a few MiB whose values the engine makes a budget at a time, in turns of their own.
QByteArray fileWithALargeNudge(const QByteArray& largeMember = {}) {
    const QByteArray nudges = QJsonDocument(nudgesAwaitingAnEvent(4)).toJson(QJsonDocument::Compact);
    const QByteArray member = largeMember.isEmpty()
                                  ? R"("values":[)" + QByteArray(R"({"k":[1,"two",null]},)").repeated(200'000) + "0]"
                                  : largeMember;
    return nudges.chopped(2) + "," + member + "}]";
}

void serve(SdkFixture& sdk, const QByteArray& nudges) {
    sdk.server.respond(SdkFixture::nudgesPath,
                       {.body = R"({"nudges":)" + nudges + "}", .contentType = "application/json; charset=utf-8"});
    sdk.engagement = KestrelonEngagementFactory::make(SdkFixture::apiKey, sdk.options());
}

// The engine is asked from its own queue, as above, while the values of the large nudge are made.
TEST(HostileFiles, CallsAreAnsweredBetweenTheTurnsThatMakeALargeNudge) {
    HostApp host;
    SdkFixture sdk;
    serve(sdk, fileWithALargeNudge());
    ContextManager& engine = sdk.facade().contextManager();
    engine.evaluateToString("const build = parseNudgeFilePiece; globalThis.builds = 0;"
                            "globalThis.parseNudgeFilePiece = (file, into) => (++builds, build(file, into));");
    sdk.engagement->boot("user-1");
    EXPECT_TRUE(isAnsweredMeanwhile(engine, "builds", 4, 5)) << "while the nudge was made";
}

// A session that ends while the values are made leaves the file closed and nothing of it loaded, and the next session
// reads the file anew.
TEST(HostileFiles, ALargeNudgeUnderWayIsDroppedWhenItsSessionEnds) {
    HostApp host;
    SdkFixture sdk;
    serve(sdk, fileWithALargeNudge());
    ContextManager& engine = sdk.facade().contextManager();
    engine.evaluateToString(
        "const build = parseNudgeFilePiece, close = closeNudgeFile; globalThis.builds = 0; globalThis.closed = [];"
        "globalThis.closeNudgeFile = (file) => (closed.push(file), close(file));"
        "globalThis.parseNudgeFilePiece = (file, into) => {"
        "    const isWhole = build(file, into);"
        "    if (++builds === 2) engagement.shutdown();"
        "    return isWhole;"
        "};");
    sdk.engagement->boot("user-1");
    ASSERT_TRUE(waitUntil([&] { return engine.evaluateToString("closed.length") == "1"; }));
    settle();
    EXPECT_EQ(engine.evaluateToString("[builds, closed.join()].join(' ')"), "2 1");
    EXPECT_EQ(engine.evaluateToString("parseNudgeFilePiece(1, {})"), "true") << "The file is gone";
    EXPECT_TRUE(sdk.engagement->list().isEmpty());

    sdk.boot("user-1");
    EXPECT_EQ(sdk.engagement->list().size(), 4);
    EXPECT_GT(engine.evaluateToString("builds")->toInt(), 4);
}

// Deeper than the engine's parse goes: the file is turned down as a whole, and the log says why.
TEST(HostileFiles, ALargeNudgeThatIsNoJsonTurnsDownTheFile) {
    HostApp host;
    SdkFixture sdk;
    const QByteArray deep = QByteArray(20'000, '[') + QByteArray(20'000, ']');
    serve(sdk, fileWithALargeNudge(R"("pad":")" + QByteArray(2 << 20, 'p') + R"(","deep":)" + deep));
    sdk.engagement->boot("user-1");
    ASSERT_TRUE(waitUntil([] { return wasLogged("could not load the nudges"); }));
    const QStringList turnedDown = loggedMessages(KestrelonLogLevel::warn).filter("Turned down a nudge file");
    ASSERT_EQ(turnedDown.size(), 1);
    EXPECT_TRUE(turnedDown[0].contains("a piece of it is no JSON (Nesting deeper than 8000 at byte"))
        << turnedDown[0].toStdString();
    EXPECT_TRUE(sdk.engagement->list().isEmpty());
}

} // namespace
} // namespace kestrelon::test
