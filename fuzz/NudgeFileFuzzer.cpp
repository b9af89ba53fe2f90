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
    // The body as it is, a few bytes at a time, so that the reading stops and goes on anywhere in it. A large one takes
    // a few hundred calls.
    const QByteArray bytes = body.toUtf8();
    const NudgeFilePieces held = test::readBodyInPieces(bytes, std::max(qsizetype{5}, bytes.size() / 512));
    require(held.faults.isEmpty(), held.faults.join("; "));
    // A body that is turned down may have handed out some nudges first, as far as each reading had come: the engine
    // drops those.
    const bool isTaken = pieces->end["isObject"].toBool() && pieces->end["nudgesIsArray"].toBool();
    require(held.end == pieces->end && held.themeKey == pieces->themeKey && (!isTaken || held.nudges == pieces->nudges),
            "the body as it is reads as in a reply");
    return *pieces;
}

} // namespace

void fuzzOne(const QString& input) {
    const NudgeFilePieces outcome = readAll(input);
    // Qt's parse takes any character after a backslash, and control characters in a string, where the engine's takes
    // only JSON's escapes and none of those.
    const auto isControl = [](QChar character) {
        return character < u' ' && !QStringView(u"\t\n\r").contains(character);
    };
    if (input.contains('\\') || std::ranges::any_of(input, isControl))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.toUtf8(), &error);
    const bool isProject =
        error.error == QJsonParseError::NoError && document.isObject() && document.object()["nudges"].isArray();
    const bool isTaken = outcome.end["isObject"].toBool() && outcome.end["nudgesIsArray"].toBool();
    require(isTaken == isProject, "a body is taken in pieces when it is taken at once: " + input.left(200));
    if (isProject) {
        require(outcome.nudges == document.object()["nudges"].toArray(), "the nudges are those of the body");
        require(outcome.end["theme"] == test::themeAsRead(document.object()["theme"]),
                "the theme is what the engine reads of the body's");
        require(outcome.end["isTestUser"].toBool() == (document.object()["isTestUser"] == QJsonValue(true)),
                "the body's test user flag");
    }
}

} // namespace kestrelon::fuzz
