#pragma once

#include <QDateTime>
#include <QJsonObject>

#include <mutex>
#include <optional>

namespace kestrelon {

// Keys and values that survive a restart, in one file per application. Each change replaces the file atomically, so a
// process that dies while writing leaves the earlier values. Any thread.
class UserDefaults {
public:
    // The SDK's suite, "com.kestrelon.engagement".
    static UserDefaults& shared();

    explicit UserDefaults(QString path);

    std::optional<QString> string(const QString& key);
    bool boolean(const QString& key);
    // In ascending order.
    QStringList keys();

    void setString(const QString& key, const QString& value);
    void setBoolean(const QString& key, bool value);
    void remove(const QString& key);
    void clear();

private:
    using FileStamp = std::pair<QDateTime, qint64>;

    QJsonObject values();
    void change(const std::function<void(QJsonObject&)>& edit);
    FileStamp fileStamp() const;
    void reloadIfChanged();
    bool save() const;

    const QString path_;
    std::mutex mutex_;
    QJsonObject values_;
    FileStamp loadedStamp_;
};

} // namespace kestrelon
