/*
 * Reads a nudge file into a short list of entries, kept beside the whole JSON object, and looks
 * entries up by key.
 */
#include "NudgeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace demo {

NudgeFile NudgeFile::read(const QString& path) {
    const auto failure = [&](const QString& reason) {
        return std::runtime_error((path + ": " + reason).toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(file.errorString());
    QJsonParseError error;
    // A failed parse gives a null document, whose `object()` is empty. The error is checked before
    // the result is used.
    NudgeFile result{.json = QJsonDocument::fromJson(file.readAll(), &error).object()};
    if (error.error != QJsonParseError::NoError)
        throw failure(QString("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset));
    if (!result.json.value("nudges").isArray())
        throw failure("not a JSON object with a \"nudges\" array");

    // Missing fields do not fail here: the id becomes 0 and the strings empty.
    for (const QJsonValue nudge : result.json.value("nudges").toArray())
        result.entries.append({nudge["variantId"].toInteger(), nudge["flagKey"].toString(), nudge["title"].toString()});
    return result;
}

NudgeFile::Entry NudgeFile::entry(const QString& key) const {
    // If several entries share a key, the first one wins.
    const auto found = std::ranges::find(entries, key, &Entry::key);
    if (found == entries.end())
        throw std::runtime_error("no nudge has the flagKey \"" + key.toStdString() + "\"");
    return *found;
}

} // namespace demo
