#include "platform/DefaultsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kestrelon {
namespace {

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The lock that writers of the file take in turn, whatever their process. It also counts the writes, since two files
// written in the same tick of the file system's clock may look alike. A writer holds it only while it writes, so one
// that holds it for longer than `patience` has been stopped or hangs: then it is not taken at all.
class WritersLock {
public:
    WritersLock(const QString& filePath, std::chrono::milliseconds patience)
        : descriptor_(::open(QFile::encodeName(filePath + ".lock"), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        auto pause = std::chrono::milliseconds(1);
        while (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            const auto now = std::chrono::steady_clock::now();
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || now >= deadline) {
                isBusy_ = errno == EWOULDBLOCK;
                ::close(std::exchange(descriptor_, -1));
                break;
            }
            // flock() has no timeout of its own.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }
    ~WritersLock() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    WritersLock(const WritersLock&) = delete;
    WritersLock& operator=(const WritersLock&) = delete;

    bool isBusy() const { return isBusy_; }
    bool isHeld() const { return descriptor_ >= 0; }

    quint64 generation() const {
        quint64 count = 0;
        return ::pread(descriptor_, &count, sizeof count, 0) == sizeof count ? count : 0;
    }

    void setGeneration(quint64 count) const {
        if (::pwrite(descriptor_, &count, sizeof count, 0) != sizeof count)
            ::ftruncate(descriptor_, 0);
    }

private:
    int descriptor_;
    bool isBusy_ = false;
};

bool isRunning(qint64 processId) {
    return processId > 0 && processId <= INT_MAX && (::kill(pid_t(processId), 0) == 0 || errno != ESRCH);
}

} // namespace

void applyChanges(const DefaultsChanges& changes, DefaultsValues& values) {
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        if (change->has_value())
            values.insert(change.key(), **change);
        else
            values.remove(change.key());
    }
}

DefaultsFile::DefaultsFile(QString path) : path_(std::move(path)) {}

FileStamp DefaultsFile::stamp() const {
    struct stat status {};
    if (::stat(QFile::encodeName(path_), &status) != 0)
        return {};
    return {.inode = status.st_ino,
            .size = status.st_size,
            .modified = nanoseconds(status.st_mtim),
            .changed = nanoseconds(status.st_ctim)};
}

DefaultsValues DefaultsFile::read() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    DefaultsValues values;
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        values.insert(entry.key(), entry.value());
    return values;
}

DefaultsFile::Attempt DefaultsFile::write(const DefaultsChanges& changes, const DefaultsValues& values,
                                          const std::optional<Version>& known) const {
    QDir().mkpath(QFileInfo(path_).path());
    const WritersLock lock(path_, lockPatience);
    if (!lock.isHeld())
        return {.isLockBusy = lock.isBusy()};
    Written written{.version = {.generation = lock.generation(), .stamp = stamp()}};
    if (written.version != known) {
        written.merged = read();
        applyChanges(changes, *written.merged);
    }
    if (!replaceWith(written.merged ? *written.merged : values))
        return {};
    lock.setGeneration(++written.version.generation);
    written.version.stamp = stamp();
    return {.written = written};
}

void DefaultsFile::removeLeftDrafts() const {
    const QFileInfo file(path_);
    if (!file.dir().exists())
        return;
    // Only tidying: a writer that holds the lock now may leave it until the next start.
    const WritersLock lock(path_, std::chrono::milliseconds(0));
    if (!lock.isHeld())
        return;
    const QRegularExpression draftName('^' + QRegularExpression::escape(file.fileName()) + R"(\.(\d{1,10})$)");
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        const auto match = draftName.match(name);
        const qint64 writer = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        if (match.hasMatch() && (!isRunning(writer) || writer == QCoreApplication::applicationPid()))
            QFile::remove(file.dir().filePath(name));
    }
}

QString DefaultsFile::draftPath() const {
    return path_ + "." + QString::number(QCoreApplication::applicationPid());
}

// Not QSaveFile: that waits for the disk, and the main thread may be waiting for the thread that stores.
bool DefaultsFile::replaceWith(const DefaultsValues& values) const {
    QJsonObject object;
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        object.insert(entry.key(), entry.value());
    // Qt's reader drops a byte order mark at the start of a text, unless it is escaped.
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
    QFile draft(draftPath());
    const bool isWritten = draft.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner) &&
                           draft.write(json) == json.size() && draft.flush();
    draft.close();
    if (isWritten && std::rename(QFile::encodeName(draft.fileName()), QFile::encodeName(path_)) == 0)
        return true;
    draft.remove();
    return false;
}

} // namespace kestrelon
