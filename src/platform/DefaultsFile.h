#pragma once

#include <QJsonValue>
#include <QMap>

#include <chrono>
#include <optional>

namespace kestrelon {

using DefaultsValues = QMap<QString, QJsonValue>;
// What a writer changed: a new value, or none for a removed key.
using DefaultsChanges = QMap<QString, std::optional<QJsonValue>>;

void applyChanges(const DefaultsChanges& changes, DefaultsValues& values);

// Tells one version of a file from the next without reading it. Each write makes a new file, so its inode differs
// from that of the file that it replaces.
struct FileStamp {
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;

    bool operator==(const FileStamp&) const = default;
};

// The file of one suite of user defaults, which every process of the application reads and writes. A write replaces
// the whole file, so a reader never sees half of one and a writer that is killed leaves the earlier file in place.
// Writers take turns by a lock beside the file, and each one writes what the others have written too.
class DefaultsFile {
public:
    // A version that this process has seen while it held the lock.
    struct Version {
        quint64 generation = 0;
        FileStamp stamp;

        bool operator==(const Version&) const = default;
    };

    struct Written {
        Version version;
        // Set when the file held what another writer had changed: those values together with the changes.
        std::optional<DefaultsValues> merged;
    };

    // Nothing is written, and none of it is lost, when `written` is empty: the caller tries again later.
    struct Attempt {
        std::optional<Written> written;
        // Another writer held the lock for longer than any write takes.
        bool isLockBusy = false;
        // The file or its lock is a symbolic link, which is never followed.
        bool isRefused = false;
    };

    // How long a writer waits for another one before it sets its changes aside. Short enough that the last write as
    // the application quits is done well within a second, even when it has to wait for a write of its own first.
    static constexpr auto lockPatience = std::chrono::milliseconds(250);
    // The most that one set of waiting changes may hold. A write that would set aside more keeps its changes in memory,
    // and a larger file beside the store is set aside itself, unread.
    static constexpr qint64 largestWaitingSize = qint64{64} << 20;

    explicit DefaultsFile(QString path);

    const QString& path() const { return path_; }
    FileStamp stamp() const;
    // True when the file or its lock is a symbolic link. Neither is opened through one.
    bool isLinked() const;
    // Empty when there is no file or it cannot be read. Includes the changes set aside beside it.
    DefaultsValues read() const;

    // Puts the changes on top of the file as it now is and writes the result. `known` is what the file held when
    // `values` was read from it, with the changes applied since; while the file is still that version, `values` is
    // written as it stands. Nothing is written when the file cannot be, or another writer keeps the lock.
    Attempt write(const DefaultsChanges& changes, const DefaultsValues& values,
                  const std::optional<Version>& known) const;

    // Keeps changes beside the file when its lock is held by a writer that does not let go, such as one of a process
    // that was stopped. Any process reads them with the file, and the next writer that holds the lock writes them into
    // it. Needs no lock, and never replaces what another writer has set aside. False when they could not be kept.
    bool setAside(const DefaultsChanges& changes) const;

    // A writer that is killed leaves its draft behind. Each draft names its process, and this process writes its own
    // only while it holds the lock, so one that is there while it holds the lock is left over if its process is this
    // one or has gone.
    void removeLeftDrafts() const;

private:
    struct SetAside {
        QString path;
        DefaultsChanges changes;
        // Where it waited, once it has been taken.
        QString waitingPath;
    };

    // The file alone, without what is set aside beside it.
    DefaultsValues readFile() const;
    // Oldest first: those that this user may take, whoever planted them.
    QList<SetAside> setAsideChanges() const;
    // The same, each moved out of the readers' way first. Writer only, with the lock.
    QList<SetAside> takeSetAside() const;
    void setAsideTooLarge(const QString& path) const;
    bool replaceWith(const DefaultsValues& values) const;

    const QString path_;
};

} // namespace kestrelon
