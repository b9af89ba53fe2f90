#include "platform/UserDefaults.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cstdio>

namespace kestrelon {

UserDefaults& UserDefaults::shared() {
    static auto& instance = *new UserDefaults(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                              "/com.kestrelon.engagement.json");
    return instance;
}

UserDefaults::UserDefaults(QString path) : path_(std::move(path)) {}

std::optional<QString> UserDefaults::string(const QString& key) {
    const QJsonValue value = values().value(key);
    if (value.isBool())
        return value.toBool() ? "1" : "0";
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

bool UserDefaults::boolean(const QString& key) {
    const auto text = string(key);
    return text == "1" || text == "true";
}

QStringList UserDefaults::keys() {
    return values().keys();
}

void UserDefaults::setString(const QString& key, const QString& value) {
    change([&](QJsonObject& values) { values.insert(key, value); });
}

void UserDefaults::setBoolean(const QString& key, bool value) {
    change([&](QJsonObject& values) { values.insert(key, value); });
}

void UserDefaults::remove(const QString& key) {
    change([&](QJsonObject& values) { values.remove(key); });
}

void UserDefaults::clear() {
    change([](QJsonObject& values) { values = {}; });
}

QJsonObject UserDefaults::values() {
    const std::lock_guard lock(mutex_);
    reloadIfChanged();
    return values_;
}

void UserDefaults::change(const std::function<void(QJsonObject&)>& edit) {
    std::unique_lock lock(mutex_);
    reloadIfChanged();
    const QJsonObject before = values_;
    edit(values_);
    const bool isSaved = values_ == before || save();
    loadedStamp_ = fileStamp();
    lock.unlock();
    if (!isSaved)
        writeSystemLog(QtCriticalMsg, "Error: Could not write " + path_ + "; changes last until the app quits");
}

UserDefaults::FileStamp UserDefaults::fileStamp() const {
    const QFileInfo info(path_);
    return {info.lastModified(), info.size()};
}

// Another instance of the application may have written the file.
void UserDefaults::reloadIfChanged() {
    const FileStamp stamp = fileStamp();
    if (std::exchange(loadedStamp_, stamp) == stamp)
        return;
    QFile file(path_);
    values_ = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Not QSaveFile: that waits for the disk, and the main thread may be waiting for the thread that stores.
bool UserDefaults::save() const {
    QDir().mkpath(QFileInfo(path_).path());
    QFile draft(path_ + "." + QString::number(QCoreApplication::applicationPid()));
    // Qt's reader drops a byte order mark at the start of a text, unless it is escaped.
    const QByteArray json = QJsonDocument(values_).toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
    const bool isWritten = draft.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner) &&
                           draft.write(json) == json.size() && draft.flush();
    draft.close();
    if (isWritten && std::rename(QFile::encodeName(draft.fileName()), QFile::encodeName(path_)) == 0)
        return true;
    draft.remove();
    return false;
}

} // namespace kestrelon
