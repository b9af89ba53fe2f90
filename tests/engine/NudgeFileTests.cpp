#include "engine/bridges/NudgeFile.h"
#include "harness/Harness.h"
#include "harness/NudgeFilePieces.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrelon::test {
namespace {

QJsonArray manyNudges(int count) {
    QJsonArray nudges;
    for (int index = 0; index < count; ++index)
        nudges.append(QJsonObject{{"variantId", index},
                                  {"title", QString("Nudge \"%1\" \\ é 😀\n\t").arg(index)},
                                  {"steps", QJsonArray{QJsonObject{{"n", -1.5e3}, {"b", true}, {"z", QJsonValue()}}}}});
    return nudges;
}

// The body read both ways that the engine may get it: in a reply's text, and as it is. Both come to the same.
std::optional<NudgeFilePieces> readAll(const QByteArray& body, qsizetype budget = 64 << 10) {
    auto pieces = readInPieces(replyWith(body), budget);
    const NudgeFilePieces held = readBodyInPieces(body, budget);
    if (pieces) {
        EXPECT_EQ(pieces->faults, QStringList());
        EXPECT_EQ(held.faults, QStringList());
        EXPECT_EQ(held.nudges, pieces->nudges);
        EXPECT_EQ(held.end, pieces->end);
        EXPECT_EQ(held.themeKey, pieces->themeKey);
    }
    return pieces;
}

QByteArray bodyOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

TEST(NudgeFiles, ALargeBodyComesOutInPiecesAsItWasWritten) {
    const QJsonArray nudges = manyNudges(20'000);
    const QJsonObject own{{"lightMode", QJsonObject{{"varOverrides", QJsonObject{{"--accent", "#ff0000"}}}}}};
    const QJsonObject theme{{"mode", "darkMode"}, {"theme", own}, {"id", 7}};
    const auto outcome = readAll(bodyOf({{"nudges", nudges}, {"theme", theme}, {"isTestUser", true}}));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->head, R"({"ok":true,"status":200)");
    EXPECT_GT(outcome->count, 10);
    EXPECT_EQ(outcome->nudges.size(), nudges.size());
    EXPECT_EQ(outcome->nudges, nudges);
    EXPECT_EQ(outcome->end, (QJsonObject{{"done", true},
                                         {"isObject", true},
                                         {"nudgesIsArray", true},
                                         {"isTestUser", true},
                                         {"theme", QJsonObject{{"mode", "darkMode"}, {"theme", own}}}}));
    EXPECT_FALSE(outcome->themeKey.isEmpty());
}

// A value of any length is read a budget at a time, in pieces that stay empty until it is whole: no call reads the
// whole of a long one, and none reads a part of it twice.
TEST(NudgeFiles, AValueFarLongerThanABudgetComesOutWholeAfterEmptyPieces) {
    const QString longText = QString("a \"é\" \\ 😀\n").repeated(200'000);
    const QJsonArray deep = QJsonDocument::fromJson(QByteArray(100'000, '[') + QByteArray(100'000, ']')).array();
    const QJsonObject cases[] = {
        {{"nudges", QJsonArray{QJsonObject{{"title", longText}}, 1, QJsonObject{{"title", longText}}}}},
        {{"nudges", QJsonArray{0}}, {"theme", QJsonObject{{"theme", QJsonObject{{longText, longText}}}}}},
        {{longText, 1}, {"nudges", QJsonArray{deep, 2}}},
    };
    constexpr qsizetype budget = 4 << 10;
    for (const QJsonObject& body : cases) {
        const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
        const auto outcome = readAll(text, budget);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->nudges, body["nudges"].toArray());
        EXPECT_EQ(outcome->end["theme"], themeAsRead(body["theme"]));
        EXPECT_GT(outcome->count, text.size() / budget / 2);
        EXPECT_LT(outcome->count, text.size() / budget * 2 + 2);
        const NudgeFilePieces held = readBodyInPieces(text, budget);
        EXPECT_GT(held.count, text.size() / budget);
        EXPECT_LE(held.count, text.size() / budget + 3);
    }
}

// So are white space and numbers, however long: between the parts of the body, and inside a value.
TEST(NudgeFiles, LongWhiteSpaceAndNumbersAreReadABudgetAtATime) {
    const QByteArray spaces(1 << 20, ' ');
    const QByteArray digits(1 << 20, '7');
    const QByteArray zeros(1 << 20, '0');
    const struct {
        QByteArray body;
        QJsonArray nudges;
    } cases[] = {
        {"{" + spaces + R"("nudges")" + spaces + ":" + spaces + "[" + spaces + "1" + spaces + "]" + spaces + "}",
         QJsonArray{1}},
        {R"({"nudges":[-0.)" + digits + "e-" + zeros + "1, {\"a\":[0." + digits + "]}]}",
         QJsonArray{-0.07777777777777778, QJsonObject{{"a", QJsonArray{0.7777777777777778}}}}},
    };
    constexpr qsizetype budget = 4 << 10;
    for (const auto& [body, nudges] : cases) {
        const auto outcome = readAll(body, budget);
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->end["nudgesIsArray"].toBool());
        EXPECT_EQ(outcome->nudges, nudges);
        EXPECT_GT(readBodyInPieces(body, budget).count, body.size() / budget);
    }
}

// The engine reads of a body's theme only its mode and whether its own "theme" is null, and gets that member held:
// the last of each, at the theme's own level, however the text is spaced or escaped and wherever a reading stops.
TEST(NudgeFiles, OfTheThemeTheEngineGetsItsModeAndAHolderOfItsOwnTheme) {
    const struct {
        QByteArray theme;
        QJsonValue read;
    } cases[] = {
        {R"({"mode":"darkMode","theme":{"darkMode":{"varDefaults":{"--a":"1px"}}}})",
         json(R"({"mode":"darkMode","theme":{"darkMode":{"varDefaults":{"--a":"1px"}}}})")},
        {R"( { "theme" : [ 1 , { "mode" : "darkMode" } ] , "mode" : "lightMode" } )",
         json(R"({"mode":"lightMode","theme":[1,{"mode":"darkMode"}]})")},
        {R"({"mode":"darkMode","theme":5})", json(R"({"mode":"darkMode","theme":5})")},
        {R"({"mode":"auto","theme":null})", QJsonObject()},
        {R"({"mode":{"mode":"darkMode"},"other":{"theme":1}})", QJsonObject()},
        {R"({"theme":{"a":1},"mode":"darkMode","theme":"last","mode":7})", json(R"({"theme":"last"})")},
        {R"({"mode":"darkMode","long":")" + QByteArray(300'000, 'l') + R"(","theme":{"a":1}})",
         json(R"({"mode":"darkMode","theme":{"a":1}})")},
        {R"([{"mode":"darkMode"}])", QJsonValue()},
        {R"("theme")", QJsonValue()},
    };
    for (const auto& [theme, read] : cases) {
        SCOPED_TRACE(theme.toStdString());
        const QByteArray body = R"({"pad":")" + QByteArray(1 << 20, 'p') + R"(","nudges":[],"theme":)" + theme + "}";
        const auto outcome = readAll(body);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->end["theme"], read);
        EXPECT_EQ(outcome->themeKey.isEmpty(), !read.toObject().contains("theme"));
        // Stopped anywhere, a few bytes at a time.
        const NudgeFilePieces held = readBodyInPieces("{" + body.sliced(body.indexOf("\"nudges\"")), 3);
        EXPECT_EQ(held.faults, QStringList());
        EXPECT_EQ(held.end["theme"], read);
        EXPECT_EQ(held.themeKey, outcome->themeKey);
    }
}

} // namespace
} // namespace kestrelon::test

namespace kestrelon::test {
namespace {

// What a parse at once makes of the body: the nudges, or nothing when the body is no object with a "nudges" array.
std::optional<QJsonArray> parsedAtOnce(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !document.object()["nudges"].isArray())
        return std::nullopt;
    return document.object()["nudges"].toArray();
}

// Bodies cut short or with a character changed anywhere, past a first MiB that makes them large enough to read in
// pieces: the pieces come to what a parse at once finds, or to nothing. The text is UTF-8, as the engine's always is,
// and no escape is damaged: Qt's parse, unlike the engine's, takes any character after a backslash.
TEST(NudgeFiles, ABodyThatIsDamagedAnywhereComesOutWholeOrNotAtAll) {
    const QByteArray nudges = QJsonDocument(manyNudges(300)).toJson(QJsonDocument::Compact);
    const QByteArray body =
        R"({"pad":")" + QByteArray(1 << 20, 'p') + R"(", "nudges" : )" + nudges + R"(, "theme":{}})";
    const qsizetype tail = body.indexOf(R"(", "nudges")");
    const QByteArray replacements = R"( {}[],:"\0-e.tx)";
    quint32 seed = 1;
    const auto next = [&seed](quint32 bound) { return (seed = seed * 1103515245 + 12345) / 65536 % bound; };
    for (int trial = 0; trial < 300; ++trial) {
        QByteArray damaged = body;
        const qsizetype at = tail + next(quint32(body.size() - tail));
        if (trial % 3 == 0) {
            damaged.truncate(at);
        } else {
            damaged[at] = replacements[next(replacements.size())];
            if (damaged[at] == '\\' || damaged[at - 1] == '\\')
                continue;
        }
        damaged = QString::fromUtf8(damaged).toUtf8();
        SCOPED_TRACE(damaged.mid(at - 20, 40).toStdString());
        const auto outcome = readAll(damaged);
        ASSERT_TRUE(outcome);
        const auto expected = parsedAtOnce(damaged);
        const bool isTaken = outcome->end["isObject"].toBool() && outcome->end["nudgesIsArray"].toBool();
        EXPECT_EQ(isTaken, expected.has_value());
        if (expected && isTaken) {
            EXPECT_EQ(outcome->nudges, *expected);
        }
    }
}

} // namespace
} // namespace kestrelon::test
