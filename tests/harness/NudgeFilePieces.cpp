/*
 * Reads a nudge file through NudgeFileReader to its end and joins the pieces into one result that
 * can be compared with a parse at once. readInPieces() starts from a whole reply and
 * readBodyInPieces() from a bare body; both leave the loop to read(). That loop gathers the
 * nudges, takes the end piece apart and notes broken rules in `faults`, so the caller decides
 * whether they fail the test.
 */
#include "harness/NudgeFilePieces.h"

#include "engine/bridges/NudgeFile.h"

#include <QJsonDocument>

namespace kestrelon::test {

QByteArray replyWith(const QByteArray& body, const QByteArray& head) {
    // QJsonDocument writes only arrays and objects, so the string is wrapped in an array and the
    // two brackets are cut off: a"b becomes ["a\"b"], then "a\"b". The head comes without its
    // closing brace, which is added after the data.
    const QByteArray quoted = QJsonDocument(QJsonArray{QString::fromUtf8(body)}).toJson(QJsonDocument::Compact);
    return head + ",\"data\":" + quoted.sliced(1, quoted.size() - 2) + "}";
}

QJsonValue themeAsRead(const QJsonValue& theme) {
    if (!theme.isObject())
        return QJsonValue();
    QJsonObject read;
    // Another mode is left out, so an object can come back empty. That differs from the null for a
    // theme that is no object.
    if (const QJsonValue mode = theme["mode"]; mode == QJsonValue("lightMode") || mode == QJsonValue("darkMode"))
        read.insert("mode", mode);
    if (const QJsonValue own = theme["theme"]; !own.isNull() && !own.isUndefined())
        read.insert("theme", own);
    return read;
}

namespace {

NudgeFilePieces read(NudgeFileReader& reader, qsizetype budget, NudgeFilePieces pieces = {}) {
    int member = 0;
    while (const auto piece = reader.next(budget)) {
        // Held elements are read as the engine makes their values, from the inside of their array.
        const QByteArray text = piece->isHeld() ? "{\"member\":" + QByteArray::number(piece->member) + ",\"nudges\":[" +
                                                      piece->heldElements.toByteArray() + "]}"
                                                : piece->text;
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        // Counts the end piece too, and one that does not parse.
        ++pieces.count;
        if (object.isEmpty()) {
            pieces.faults.append("a piece that is no JSON object: " + QString::fromUtf8(text.left(200)));
            break;
        }
        // 1048576 bytes. A held piece must have at least that many and no text of its own, and a
        // copied one must stay below 1048640.
        constexpr qsizetype shortestHeld = qsizetype{1} << 20;
        if (piece->isHeld() ? piece->heldElements.size() < shortestHeld || !piece->text.isEmpty()
                            : piece->text.size() >= shortestHeld + 64)
            pieces.faults.append("short elements held, or long ones copied");
        if (object["done"].toBool()) {
            pieces.end = object;
            // Taken out, so that `end` compares without it. The key must be there exactly when the
            // reader holds a theme.
            pieces.themeKey = pieces.end.take("themeKey").toString();
            if (pieces.themeKey.isEmpty() != !reader.theme())
                pieces.faults.append("a theme key without a held theme, or the other way round");
            if (reader.theme() && pieces.end["theme"].isObject()) {
                QJsonObject theme = pieces.end["theme"].toObject();
                theme.insert("theme", reader.theme()->value());
                pieces.end.insert("theme", theme);
            }
            // Once the end has been delivered, the reader must return nothing more.
            if (reader.next(budget))
                pieces.faults.append("a piece after the end");
            break;
        }
        // A body can repeat its "nudges" member. Pieces numbered 0, 0, 1 drop what the first two
        // brought, so only the last member remains.
        if (object["member"].toInt() != member)
            pieces.nudges = {};
        member = object["member"].toInt();
        for (const QJsonValue nudge : object["nudges"].toArray())
            pieces.nudges.append(nudge);
    }
    // Reported only when no other fault was noted, since an unreadable piece ends the loop early
    // as well.
    if (pieces.end.isEmpty() && pieces.faults.isEmpty())
        pieces.faults.append("no end");
    return pieces;
}

} // namespace

std::optional<NudgeFilePieces> readInPieces(const QByteArray& reply, qsizetype budget) {
    NudgeFilePieces pieces;
    auto reader = NudgeFileReader::open(reply, pieces.head);
    if (!reader)
        return std::nullopt;
    // Moved in rather than started afresh, because open() has already filled the head.
    return read(*reader, budget, std::move(pieces));
}

NudgeFilePieces readBodyInPieces(const QByteArray& body, qsizetype budget) {
    auto reader = NudgeFileReader::ofBody(body);
    return read(reader, budget);
}

} // namespace kestrelon::test
