/*
 * Answers the SDK's requests with randomly damaged copies of the demo's nudges. The JSON text is
 * loaded once with the server's origin filled in, and each request parses it afresh, so the damage
 * of one answer never carries over to the next.
 */
#include "stress/RestlessServer.h"

#include "harness/SdkFixture.h"

#include <QFile>

namespace kestrelon::test {
namespace {

QByteArray demoFile(const QString& name) {
    QFile file(sourcePath("demo/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Replaces some of the numbers that are lengths or counts, written as numbers or inside a CSS value.
QByteArray withAbsurdNumbers(const QByteArray& json, Dice& dice) {
    // \K drops the key from the match, so in "top":16 only 16 is replaced. The pattern allows no
    // space after the colon, which is why answer() writes compact JSON.
    static const QRegularExpression number(R"re((?:"(?:top|bottom|options|value|x|y)":"?\K\d+)|\d+(?=px))re");
    const QStringList absurd{"0", "-7", "0.001", "3000", "70000", "2147483647", "-99999999999", "1e300"};
    QString text = json;
    // capturedEnd() refers to the text before the replacement. The longest absurd number has 12
    // characters, so skipping 12 never lands inside one: for 16 at offset 100 the search resumes
    // at 114, while the replacement ends by 112.
    for (auto match = number.match(text); match.hasMatch(); match = number.match(text, match.capturedEnd() + 12))
        if (dice.oneIn(6))
            text.replace(match.capturedStart(), match.capturedLength(), dice.pick(absurd));
    return text.toUtf8();
}

LoopbackServer::Response answer(QJsonObject file, Dice& dice) {
    if (dice.oneIn(12))
        return {.status = dice.pick<int>({200, 500}), .body = "<html>"};
    QJsonArray nudges = file["nudges"].toArray();
    // At least one nudge stays. Of three, all remain half of the time, two a quarter and one a
    // quarter.
    while (nudges.size() > 1 && dice.oneIn(2))
        nudges.removeAt(dice.below(nudges.size()));
    file["nudges"] = nudges;
    file["isTestUser"] = dice.oneIn(3);
    const QByteArray json = QJsonDocument(file).toJson(QJsonDocument::Compact);
    return {.body = dice.oneIn(4) ? withAbsurdNumbers(json, dice) : json};
}

} // namespace

void serveAtRandom(LoopbackServer& server, Dice dice) {
    const QByteArray text = demoFile("nudges.json").replace("{origin}", server.origin().toUtf8());
    // Copies of the handler share this state. The pair is built in place because a mutex can be
    // neither copied nor moved.
    const auto state =
        std::make_shared<std::pair<std::mutex, Dice>>(std::piecewise_construct, std::tuple(), std::tuple(dice));
    server.handle(SdkFixture::nudgesPath, [state, text](const auto&) {
        const std::lock_guard lock(state->first);
        return answer(QJsonDocument::fromJson(text).object(), state->second);
    });
    server.respond("/a/upload-mobile-screenshot/", {});
    // The other pictures are not found, nor is the video: its player complains on a machine without sound.
    for (const char* path : {"/media/loop.gif", "/media/lake.png", "/media/dunes.png"})
        server.respond(path, {.body = demoFile("media/loop.gif"), .contentType = "image/gif"});
}

const QStringList& demoNudgeKeys() {
    // Read and parsed on the first call only; the initialization of a local static is thread-safe.
    static const QStringList keys = [] {
        QStringList all;
        for (const QJsonValue nudge : json(demoFile("nudges.json"))["nudges"].toArray())
            all << nudge["flagKey"].toString();
        return all;
    }();
    return keys;
}

} // namespace kestrelon::test
