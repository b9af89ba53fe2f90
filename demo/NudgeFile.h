#pragma once

#include <QJsonObject>

namespace demo {

struct NudgeFile {
    struct Entry {
        qint64 variantId;
        QString key;
        QString title;
    };

    QJsonObject json;
    QList<Entry> entries;

    // Both throw std::runtime_error with a message for the user.
    static NudgeFile read(const QString& path);
    Entry entry(const QString& key) const;
};

} // namespace demo
