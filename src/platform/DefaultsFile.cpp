#include "platform/DefaultsFile.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kestrelon {
namespace {

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path), &status) == 0 && S_ISLNK(status.st_mode);
}

// The whole file, unless there is none or it is a symbolic link.
std::optional<QByteArray> readWhole(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    QFile file;
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        if (descriptor >= 0)
            ::close(descriptor);
        return std::nullopt;
    }
    return file.readAll();
}

// What a set of waiting changes may be: a regular file of this user's that can be taken, opened so that neither a link
// nor a pipe or device planted in its place can lead the reader elsewhere or hold it up, and checked once it is open.
struct WaitingFile {
    std::optional<QByteArray> bytes;
    bool isTooLarge = false;
};

WaitingFile readWaiting(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status {};
    int flags = 0;
    const bool isTakeable =
        ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0 || (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) == 0);
    if (!isTakeable || status.st_size > DefaultsFile::largestWaitingSize) {
        ::close(descriptor);
        return {.isTooLarge = isTakeable};
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    return {.bytes = file.read(DefaultsFile::largestWaitingSize + 1).left(DefaultsFile::largestWaitingSize)};
}

// A process's drafts are numbered, and no two processes that run at once have the same number: a name never collides.
QString newDraftName(const QString& filePath) {
    static std::atomic<quint64> count = 0;
    return filePath + ".draft." + QString::number(QCoreApplication::applicationPid()) + "." + QString::number(++count);
}

// Makes a file that is not there yet, not even as a symbolic link, with only its owner allowed in.
bool writeNew(const QString& path, const QByteArray& bytes) {
    const int descriptor = ::open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    return ::close(descriptor) == 0 && done == bytes.size();
}

// Qt's reader drops a byte order mark at the start of a text, unless it is escaped.
QByteArray compactJson(const QJsonDocument& document) {
    return document.toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
}

// The lock that writers of the file take in turn, whatever their process. It also counts the writes, since two files
// written in the same tick of the file system's clock may look alike. A writer holds it only while it writes, so one
// that holds it for longer than `patience` has been stopped or hangs: then it is not taken at all.
class WritersLock {
public:
    WritersLock(const QString& filePath, std::chrono::milliseconds patience)
        : descriptor_(::open(QFile::encodeName(filePath + ".lock"), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        isRefused_ = descriptor_ < 0 && errno == ELOOP;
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
    // The lock is a symbolic link, which is never followed: it might lead to any file of the user.
    bool isRefused() const { return isRefused_; }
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
    bool isRefused_ = false;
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

bool DefaultsFile::isLinked() const {
    return isSymbolicLink(path_) || isSymbolicLink(path_ + ".lock");
}

DefaultsValues DefaultsFile::read() const {
    DefaultsValues values = readFile();
    for (const SetAside& aside : setAsideChanges())
        applyChanges(aside.changes, values);
    return values;
}

DefaultsValues DefaultsFile::readFile() const {
    const QJsonObject object = QJsonDocument::fromJson(readWhole(path_).value_or(QByteArray())).object();
    DefaultsValues values;
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        values.insert(entry.key(), entry.value());
    return values;
}

// Each set of changes is a file of its own, named after the moment it was made and its draft, which no other writer
// replaces: one that was taken into the file can so be removed without taking a later one with it. Its lines are
// [key, value] for a value and [key] for a key removed.
bool DefaultsFile::setAside(const DefaultsChanges& changes) const {
    QJsonArray lines;
    for (auto change = changes.begin(); change != changes.end(); ++change)
        lines.append(change->has_value() ? QJsonArray{change.key(), **change} : QJsonArray{change.key()});
    const QByteArray json = compactJson(QJsonDocument(lines));
    // Kept in memory instead: the readers would not take a larger one.
    if (json.size() > largestWaitingSize)
        return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const QString draft = newDraftName(path_);
    const QString kept = path_ + ".waiting." + QString::number(nanoseconds(now)) + "." + draft.section('.', -2, -2) +
                         "." + draft.section('.', -1);
    if (!writeNew(draft, json))
        return false;
    // Unlike a rename, a link never replaces what is there.
    const bool isKept = ::link(QFile::encodeName(draft), QFile::encodeName(kept)) == 0;
    ::unlink(QFile::encodeName(draft));
    return isKept;
}

QList<DefaultsFile::SetAside> DefaultsFile::setAsideChanges() const {
    const QFileInfo file(path_);
    const QRegularExpression keptName('^' + QRegularExpression::escape(file.fileName()) +
                                      R"(\.waiting\.(\d{1,19})\.(\d{1,10})(?:\.(\d{1,19}))?$)");
    QList<std::tuple<qint64, qint64, qint64, QString>> names;
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (const auto match = keptName.match(name); match.hasMatch())
            names.append({match.captured(1).toLongLong(), match.captured(2).toLongLong(),
                          match.captured(3).toLongLong(), file.dir().filePath(name)});
    }
    std::ranges::sort(names);
    QList<SetAside> asides;
    for (const auto& [moment, process, number, path] : names) {
        SetAside aside{.path = path};
        const WaitingFile waiting = readWaiting(path);
        if (waiting.isTooLarge)
            setAsideTooLarge(path);
        if (!waiting.bytes)
            continue;
        for (const QJsonValue line : QJsonDocument::fromJson(*waiting.bytes).array()) {
            const QJsonArray entry = line.toArray();
            if (entry.size() == 1 && entry[0].isString())
                aside.changes.insert(entry[0].toString(), std::nullopt);
            else if (entry.size() == 2 && entry[0].isString())
                aside.changes.insert(entry[0].toString(), entry[1]);
        }
        asides.append(aside);
    }
    return asides;
}

// Out of the way of every reader, under a name that says why; the user may still look at it.
void DefaultsFile::setAsideTooLarge(const QString& path) const {
    const QString refused = path + ".too-large";
    if (::rename(QFile::encodeName(path), QFile::encodeName(refused)) == 0)
        writeSystemLog(QtWarningMsg, "Warning: " + path + " holds more than " +
                                         QString::number(largestWaitingSize >> 20) +
                                         " MiB of waiting changes, more than any write sets aside; it is not read "
                                         "but kept as " +
                                         refused);
}

// Taken out of the readers' way before its changes go into the file, so that they go in once at most. One that cannot
// be taken is left out.
QList<DefaultsFile::SetAside> DefaultsFile::takeSetAside() const {
    QList<SetAside> taken;
    for (SetAside& aside : setAsideChanges()) {
        const QString takenPath = newDraftName(path_) + ".taken." + QFileInfo(aside.path).fileName();
        if (::rename(QFile::encodeName(aside.path), QFile::encodeName(takenPath)) != 0)
            continue;
        taken.append({.path = takenPath, .changes = std::move(aside.changes), .waitingPath = aside.path});
    }
    return taken;
}

DefaultsFile::Attempt DefaultsFile::write(const DefaultsChanges& changes, const DefaultsValues& values,
                                          const std::optional<Version>& known) const {
    QDir().mkpath(QFileInfo(path_).path());
    const WritersLock lock(path_, lockPatience);
    if (!lock.isHeld())
        return {.isLockBusy = lock.isBusy(), .isRefused = lock.isRefused()};
    if (isSymbolicLink(path_))
        return {.isRefused = true};
    // What others set aside while the lock was kept from them goes in first, behind the changes of this writer.
    const QList<SetAside> asides = takeSetAside();
    Written written{.version = {.generation = lock.generation(), .stamp = stamp()}};
    if (written.version != known || !asides.isEmpty()) {
        written.merged = readFile();
        for (const SetAside& aside : asides)
            applyChanges(aside.changes, *written.merged);
        applyChanges(changes, *written.merged);
    }
    if (!replaceWith(written.merged ? *written.merged : values)) {
        for (const SetAside& aside : asides)
            ::rename(QFile::encodeName(aside.path), QFile::encodeName(aside.waitingPath));
        return {};
    }
    for (const SetAside& aside : asides)
        ::unlink(QFile::encodeName(aside.path));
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
    // Drafts of this version, <file>.draft.<process>.<number>, and of earlier ones, <file>.<process> and
    // <file>.draft.<moment>.<process>. A set of waiting changes that a writer had taken, <draft>.taken.<its name>, goes
    // back for the next writer.
    const QString escaped = QRegularExpression::escape(file.fileName());
    const QRegularExpression draftName('^' + escaped +
                                       R"(\.(?:draft\.(\d{1,10})\.\d{1,19}|(?:draft\.\d{1,19}\.)?(\d{1,10}))$)");
    const QRegularExpression takenName('^' + escaped + R"(\.draft\.(\d{1,10})\.\d{1,19}\.taken\.()" + escaped +
                                       R"(\.waiting\.[\d.]+)$)");
    const auto isLeftOver = [](const QString& process) {
        const qint64 writer = process.toLongLong();
        return !isRunning(writer) || writer == QCoreApplication::applicationPid();
    };
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (const auto match = draftName.match(name); match.hasMatch()) {
            if (isLeftOver(match.captured(1) + match.captured(2)))
                QFile::remove(file.dir().filePath(name));
        } else if (const auto taken = takenName.match(name); taken.hasMatch() && isLeftOver(taken.captured(1))) {
            ::rename(QFile::encodeName(file.dir().filePath(name)),
                     QFile::encodeName(file.dir().filePath(taken.captured(2))));
        }
    }
}

// Not QSaveFile: that waits for the disk, and the main thread may be waiting for the thread that stores.
bool DefaultsFile::replaceWith(const DefaultsValues& values) const {
    QJsonObject object;
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        object.insert(entry.key(), entry.value());
    const QByteArray json = compactJson(QJsonDocument(object));
    const QString draftPath = newDraftName(path_);
    const QByteArray draft = QFile::encodeName(draftPath);
    if (writeNew(draftPath, json) && std::rename(draft, QFile::encodeName(path_)) == 0)
        return true;
    ::unlink(draft);
    return false;
}

} // namespace kestrelon
