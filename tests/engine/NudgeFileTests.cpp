#include "engine/bridges/NudgeFile.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrelon::test {
namespace {

// A fetch reply as the handler writes it: the head, then the body as the JSON string "data".
QByteArray replyWith(const QByteArray& body, const QByteArray& head = R"({"ok":true,"status":200)") {
    const QByteArray quoted = QJsonDocument(QJsonArray{QString::fromUtf8(body)}).toJson(QJsonDocument::Compact);
    return head + ",\"data\":" + quoted.sliced(1, quoted.size() - 2) + "}";
}

QJsonArray manyNudges(int count) {
    QJsonArray nudges;
    for (int index = 0; index < count; ++index)
        nudges.append(QJsonObject{{"variantId", index},
                                  {"title", QString("Nudge \"%1\" \\ é 😀\n\t").arg(index)},
                                  {"steps", QJsonArray{QJsonObject{{"n", -1.5e3}, {"b", true}, {"z", QJsonValue()}}}}});
    return nudges;
}

struct Outcome {
    QJsonObject end;
    QJsonArray nudges;
    QByteArray head;
    int pieces = 0;
};

std::optional<Outcome> readAll(const QByteArray& reply) {
    Outcome outcome;
    auto reader = NudgeFileReader::open(reply, outcome.head);
    if (!reader)
        return std::nullopt;
    int member = 0;
    while (const auto piece = reader->next(64 << 10)) {
        const QJsonObject object = QJsonDocument::fromJson(*piece).object();
        EXPECT_FALSE(object.isEmpty()) << piece->left(200).toStdString();
        ++outcome.pieces;
        if (object["done"].toBool()) {
            outcome.end = object;
            EXPECT_FALSE(reader->next(64 << 10));
            break;
        }
        if (object["member"].toInt() != member)
            outcome.nudges = {};
        member = object["member"].toInt();
        for (const QJsonValue nudge : object["nudges"].toArray())
            outcome.nudges.append(nudge);
    }
    return outcome;
}

QByteArray bodyOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

TEST(NudgeFiles, ALargeBodyComesOutInPiecesAsItWasWritten) {
    const QJsonArray nudges = manyNudges(20'000);
    const QJsonObject theme{{"--accent", "#ff0000"}};
    const auto outcome = readAll(replyWith(bodyOf({{"nudges", nudges}, {"theme", theme}, {"isTestUser", true}})));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->head, R"({"ok":true,"status":200)");
    EXPECT_GT(outcome->pieces, 10);
    EXPECT_EQ(outcome->nudges.size(), nudges.size());
    EXPECT_EQ(outcome->nudges, nudges);
    EXPECT_EQ(
        outcome->end,
        (QJsonObject{
            {"done", true}, {"isObject", true}, {"nudgesIsArray", true}, {"isTestUser", true}, {"theme", theme}}));
}

} // namespace
} // namespace kestrelon::test
