// The input is the body of a large fetch reply. It is read in pieces, as the engine reads a nudge file of many MiB: as
// it is, and in a reply's text behind a MiB of white space that makes it large enough for that. What comes out must be
// what a parse of the whole body at once makes of it.

#include "Fuzzing.h"

#include "harness/NudgeFilePieces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrelon::fuzz {
namespace {

using test::NudgeFilePieces;

const QByteArray padding(qsizetype{1} << 20, ' ');

NudgeFilePieces readAll(const QString& body) {
    const auto pieces = test::readInPieces(test::replyWith(padding + body.toUtf8()), qsizetype{16} << 10);
    require(pieces.has_value(), "a large reply of the fetch handler's shape is read in pieces");
    require(pieces->head == R"({"ok":true,"status":200)", "the reply's other members come back as they were");
    require(pieces->faults.isEmpty(), pieces->faults.join("; "));
    // The body as it is, a few bytes at a time, so that the reading stops and goes on anywhere in it.
    const NudgeFilePieces held = test::readBodyInPieces(body.toUtf8(), 5);
    require(held.faults.isEmpty(), held.faults.join("; "));
    require(held.nudges == pieces->nudges && held.end == pieces->end, "the body as it is reads as in a reply");
    return *pieces;
}

} // namespace

void fuzzOne(const QString& input) {
    const NudgeFilePieces outcome = readAll(input);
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
