// The input is the body of a large fetch reply. It is read in pieces, as the engine reads a nudge file of many MiB,
// behind a MiB of white space that makes it large enough for that. What comes out must be what a parse of the whole
// body at once makes of it.

#include "Fuzzing.h"

#include "engine/bridges/NudgeFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrelon::fuzz {
namespace {

const QByteArray padding(qsizetype{1} << 20, ' ');

QByteArray replyWith(const QString& body) {
    const QByteArray quoted = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    return R"({"ok":true,"status":200,"data":)" + quoted.sliced(1, quoted.size() - 2) + "}";
}

struct Outcome {
    QJsonObject end;
    QJsonArray nudges;
};

Outcome readInPieces(const QString& body) {
    QByteArray head;
    auto reader = NudgeFileReader::open(replyWith(QString::fromLatin1(padding) + body), head);
    require(reader.has_value(), "a large reply of the fetch handler's shape is read in pieces");
    require(head == R"({"ok":true,"status":200)", "the reply's other members come back as they were");
    Outcome outcome;
    int member = 0;
    for (int count = 0; const auto piece = reader->next(qsizetype{16} << 10); ++count) {
        require(count < 1'000'000, "the reading ends");
        const QJsonObject object = QJsonDocument::fromJson(*piece).object();
        require(!object.isEmpty(), "each piece is a JSON object: " + QString::fromUtf8(piece->left(200)));
        if (object["done"].toBool()) {
            require(!reader->next(qsizetype{16} << 10), "nothing comes after the end");
            outcome.end = object;
            break;
        }
        // A later "nudges" of the body replaces an earlier one, as in a parse at once.
        if (object["member"].toInt() != member)
            outcome.nudges = {};
        member = object["member"].toInt();
        for (const QJsonValue nudge : object["nudges"].toArray())
            outcome.nudges.append(nudge);
    }
    require(!outcome.end.isEmpty(), "the reading has an end");
    return outcome;
}

} // namespace

void fuzzOne(const QString& input) {
    const Outcome outcome = readInPieces(input);
    // Qt's parse takes any character after a backslash, where the engine's takes only JSON's escapes.
    if (input.contains('\\'))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.toUtf8(), &error);
    const bool isProject =
        error.error == QJsonParseError::NoError && document.isObject() && document.object()["nudges"].isArray();
    const bool isTaken = outcome.end["isObject"].toBool() && outcome.end["nudgesIsArray"].toBool();
    require(isTaken == isProject, "a body is taken in pieces when it is taken at once: " + input.left(200));
    if (isProject) {
        require(outcome.nudges == document.object()["nudges"].toArray(), "the nudges are those of the body");
        require(outcome.end["theme"] == document.object()["theme"] ||
                    (outcome.end["theme"].isNull() && !document.object().contains("theme")),
                "the theme is that of the body");
        require(outcome.end["isTestUser"].toBool() == (document.object()["isTestUser"] == QJsonValue(true)),
                "the body's test user flag");
    }
}

} // namespace kestrelon::fuzz
