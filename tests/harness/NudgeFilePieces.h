#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace kestrelon::test {

// A fetch reply as the handler writes it: the head, then the body as the JSON string "data".
QByteArray replyWith(const QByteArray& body, const QByteArray& head = R"({"ok":true,"status":200)");

// What the engine gets of a large reply that it reads a piece at a time, each piece at most `budget` of the body.
struct NudgeFilePieces {
    QByteArray head;
    // The nudges of the last "nudges" member, as a parse at once keeps only that one.
    QJsonArray nudges;
    // The last piece: whether the body was a well-formed object with a "nudges" array, and its other members. Its
    // "theme" has the held theme put back in, parsed, as the engine gets it.
    QJsonObject end;
    // The end's "themeKey", which is taken out of `end`.
    QString themeKey;
    int count = 0;
    // Broken promises of the reader: a piece that is no JSON object, a piece after the end, no end.
    QStringList faults;
};

// What the engine reads of a body's "theme": null unless it is an object, else its "mode" where that is one of the
// two that choose a mode, and its "theme" unless that is null.
QJsonValue themeAsRead(const QJsonValue& theme);

// Nothing when the reply is not read in pieces.
std::optional<NudgeFilePieces> readInPieces(const QByteArray& reply, qsizetype budget);
// The body as the fetch handler holds it for the engine, which is always read in pieces.
NudgeFilePieces readBodyInPieces(const QByteArray& body, qsizetype budget);

} // namespace kestrelon::test
