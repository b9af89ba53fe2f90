#include "harness/Harness.h"
#include "harness/StoredKeys.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <future>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrelon::test {
namespace {

TEST(UserDefaults, AnyKeyAndTextSurviveReopening) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("new/suite.json");
    const QStringList texts{"",
                            "a/b\\c",
                            "@Variant(x)",
                            "Key",
                            "key",
                            "line\nbreak",
                            "👩‍👩‍👧",
                            "\ufeffmark",
                            QString(QChar(0)),
                            QString(QChar(0xd800)),
                            QString(QChar(0xdc00)) + QChar(0xd83d),
                            "end" + QString(QChar(0xdbff)),
                            QString(QChar(0xdfff)) + "start"};
    UserDefaults writer(path);
    for (const QString& text : texts)
        writer.setString(text, text);
    writer.flush();

    UserDefaults reader(path);
    EXPECT_EQ(storedKeys(reader).size(), texts.size());
    for (const QString& text : texts)
        EXPECT_EQ(reader.string(text), text);

    writer.setBoolean("flag", true);
    writer.flush();
    reader.remove("Key");
    reader.flush();
    EXPECT_TRUE(reader.boolean("flag"));
    EXPECT_EQ(writer.string("Key"), std::nullopt);
}

// The lines of the system log while it lives, as a host would find them in its log.
class SystemLogLines {
public:
    SystemLogLines() { qInstallMessageHandler(collect); }
    ~SystemLogLines() {
        qInstallMessageHandler(nullptr);
        lines().clear();
    }
    Q_DISABLE_COPY_MOVE(SystemLogLines)

    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
};

// Said once, not at each write that fails the same way.
TEST(UserDefaults, KeepsValuesInMemoryWhenTheFileCannotBeWritten) {
    const SystemLogLines log;
    UserDefaults defaults("/dev/null/suite.json");
    for (const QString value : {"first", "second", "third"}) {
        defaults.setString("key", value);
        defaults.flush();
    }
    EXPECT_EQ(defaults.string("key"), "third");
    EXPECT_EQ(SystemLogLines::lines().filter("Could not write /dev/null/suite.json").size(), 1);
}

// Each write replaces the file, so every write leaves a stamp of its own.
TEST(UserDefaults, GathersChangesIntoAFewWritesASecond) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults defaults(path);
    const DefaultsFile file(path);
    QList<FileStamp> stamps{file.stamp()};
    for (int change = 0; change < 1000; ++change) {
        defaults.setString("key " + QString::number(change % 100), QString::number(change));
        advanceClock(1ms);
        if (file.stamp() != stamps.last())
            stamps.append(file.stamp());
    }
    EXPECT_EQ(stamps.size() - 1, 1s / UserDefaults::writeDelay);

    defaults.setString("last", "at once");
    defaults.flushSoon();
    settle();
    EXPECT_EQ(UserDefaults(path).string("last"), "at once");
    EXPECT_EQ(storedKeys(UserDefaults(path)).size(), 101);

    const FileStamp written = file.stamp();
    defaults.setString("last", "at once");
    defaults.remove("never set");
    advanceClock(1s);
    EXPECT_EQ(file.stamp(), written);
}

TEST(UserDefaults, WhatIsStoredJustBeforeTheAppQuitsIsWritten) {
    EXPECT_TRUE(passesInNewProcess("UserDefaults.DISABLED_StoresAndQuits"));
    EXPECT_EQ(UserDefaults(UserDefaults::shared().path()).string("last words"), "stored");
}

// Its clock stands still, so no gathered write comes before the end.
TEST(UserDefaults, DISABLED_StoresAndQuits) {
    UserDefaults::shared().setString("last words", "stored");
}

// Two suites on one file take turns as two processes would.
TEST(UserDefaults, MergesWithWhatAnotherWriterWroteMeanwhile) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults first(path);
    UserDefaults second(path);
    first.setString("a", "1");
    first.setString("gone", "x");
    first.flush();

    second.setString("b", "2");
    first.clear();
    first.setString("c", "3");
    second.flush();
    first.flush();
    EXPECT_EQ(storedKeys(UserDefaults(path)), (QStringList{"b", "c"}));
    EXPECT_EQ(storedKeys(second), (QStringList{"b", "c"}));

    second.remove("c");
    second.setString("b", "second's");
    first.setString("a", "first's");
    first.flush();
    second.flush();
    EXPECT_EQ(storedKeys(UserDefaults(path)), (QStringList{"a", "b"}));
    EXPECT_EQ(first.string("b"), "second's");
    EXPECT_EQ(second.string("a"), "first's");
}

// The order is kept between calls, and follows every change, this writer's own and those of another.
TEST(UserDefaults, ListsKeysByCodePointAfterEachChange) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults defaults(path);
    UserDefaults other(path);
    for (const QString key : {"b", "😀", "ｚ", "a"})
        defaults.setString(key, key);
    const auto listed = [&] {
        QStringList keys;
        for (qsizetype index = 0; const auto key = defaults.key(index); ++index)
            keys << *key;
        return keys;
    };
    EXPECT_EQ(listed(), (QStringList{"a", "b", "ｚ", "😀"}));
    EXPECT_EQ(defaults.key(-1), std::nullopt);

    defaults.remove("b");
    defaults.setString("c", "c");
    defaults.setString("a", "again");
    EXPECT_EQ(listed(), (QStringList{"a", "c", "ｚ", "😀"}));

    defaults.flush();
    const QString last(QChar(0xffff));
    other.setString(last, "");
    other.remove("a");
    other.flush();
    EXPECT_EQ(listed(), (QStringList{"c", "ｚ", last, "😀"}));
}

// As a writer of another process holds it that was stopped while it wrote: flock() locks belong to an open file.
class HeldLock {
public:
    explicit HeldLock(const QString& path) : descriptor_(::open(QFile::encodeName(path + ".lock"), O_RDWR | O_CREAT)) {}
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool isHeld() const { return descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }
    void release() {
        if (descriptor_ >= 0)
            ::close(std::exchange(descriptor_, -1));
    }

private:
    int descriptor_;
};

TEST(UserDefaults, AWriterThatKeepsTheLockHoldsUpNothingAndLosesNothing) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults defaults(path);
    HeldLock stopped(path);
    ASSERT_TRUE(stopped.isHeld());

    defaults.setString("key", "value");
    auto flushing = std::async(std::launch::async, [&] { defaults.flush(); });
    const bool isBack = flushing.wait_for(60s) == std::future_status::ready;
    if (!isBack)
        stopped.release();
    ASSERT_TRUE(isBack) << "flush() waits for the lock for good";
    EXPECT_EQ(defaults.string("key"), "value");
    // Set aside beside the file, where any process finds it, though this one were to quit now.
    {
        UserDefaults reader(path);
        EXPECT_EQ(reader.string("key"), "value");
        reader.setString("later", "too");
        reader.remove("key");
        reader.flush();
        EXPECT_EQ(storedKeys(UserDefaults(path)), QStringList{"later"});
    }
    EXPECT_EQ(DefaultsFile(path).stamp(), FileStamp());

    // The write is tried again a moment later, and goes through once the other writer lets go, after what was set
    // aside before it.
    defaults.setString("key", "again");
    advanceClock(UserDefaults::writeDelay);
    settle();
    stopped.release();
    advanceClock(UserDefaults::longestRetryDelay);
    settle();
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), (QStringList{"suite.json", "suite.json.lock"}));
    EXPECT_EQ(storedKeys(UserDefaults(path)), (QStringList{"key", "later"}));
    EXPECT_EQ(UserDefaults(path).string("key"), "again");
}

// A link there might lead to any file of the user's, or make one where it points.
TEST(UserDefaults, NeitherTheFileNorItsLockIsOpenedThroughALink) {
    for (const QString linked : {"suite.json", "suite.json.lock"}) {
        for (const bool isDangling : {false, true}) {
            SCOPED_TRACE(qPrintable(linked + (isDangling ? " dangling" : "")));
            const QTemporaryDir directory;
            const QString path = directory.filePath("suite.json");
            const QString target = directory.filePath("notes.txt");
            if (!isDangling) {
                QFile notes(target);
                ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
                notes.write(R"({"planted": "p"})");
            }
            ASSERT_TRUE(QFile::link(target, directory.filePath(linked)));
            const auto checkTarget = [&] {
                QFile notes(target);
                EXPECT_EQ(notes.open(QIODevice::ReadOnly) ? notes.readAll() : "none",
                          isDangling ? "none" : R"({"planted": "p"})");
            };

            UserDefaults defaults(path);
            EXPECT_EQ(defaults.string("planted"), std::nullopt);
            defaults.setString("key", "value");
            defaults.flush();
            EXPECT_EQ(defaults.string("key"), "value");
            checkTarget();
            EXPECT_EQ(UserDefaults(path).string("key"), std::nullopt);
            EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::System).size(), isDangling ? 1 : 2);
        }
    }

    // A link that appears later is refused alike.
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults defaults(path);
    defaults.setString("first", "written");
    defaults.flush();
    ASSERT_TRUE(QFile::remove(path + ".lock") && QFile::link(directory.filePath("other"), path + ".lock"));
    defaults.setString("second", "kept");
    defaults.flush();
    EXPECT_EQ(storedKeys(defaults), (QStringList{"first", "second"}));
    EXPECT_FALSE(QFile::exists(directory.filePath("other")));
    EXPECT_EQ(DefaultsFile(path).read().keys(), QStringList{"first"});
}

// Sets immutable, or lets go of that: even the superuser cannot remove such a file. False where the file system has no
// such flag.
bool setImmutable(const QString& path, bool isImmutable) {
    const int descriptor = ::open(QFile::encodeName(path), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    const bool isSet = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                       (flags = isImmutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                        ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
    if (descriptor >= 0)
        ::close(descriptor);
    return isSet;
}

// Files planted beside the store under the name of a set of waiting changes, over a value that the store holds. Only a
// regular file of the user's that can be taken is applied, once; nothing else holds up a reader or a writer, or comes
// back at the next start.
TEST(UserDefaults, TakesWaitingChangesOnlyFromARegularFileOfTheUsersOwnAndOnlyOnce) {
    const QByteArray planted = R"([["planted","p"]])";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const struct {
        const char* name;
        std::function<bool(const QString& path)> plant;
        bool isApplied;
        // What is there once a writer has been by: the file, or it set aside under that suffix.
        std::optional<QString> leftAs;
    } cases[] = {
        {"a file of the user's", [&](const QString& path) { return write(path, planted); }, true, std::nullopt},
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; }, false, ""},
        {"another user's file",
         [&](const QString& path) { return write(path, planted) && ::chown(QFile::encodeName(path), 4242, 4242) == 0; },
         false, ""},
        {"a file that cannot be removed",
         [&](const QString& path) { return write(path, planted) && setImmutable(path, true); }, false, ""},
        {"a file too large",
         [&](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write(planted) == planted.size() &&
                    file.resize(DefaultsFile::largestWaitingSize + 1);
         },
         false, ".too-large"},
    };
    for (const auto& [name, plant, isApplied, leftAs] : cases) {
        SCOPED_TRACE(name);
        const QTemporaryDir directory;
        const QString path = directory.filePath("suite.json");
        {
            UserDefaults store(path);
            store.setString("planted", "store");
        }
        const QString waiting = path + ".waiting.1." + QString::number(getpid());
        if (!plant(waiting)) {
            std::cout << "Skipped " << name << ": it cannot be made here\n";
            continue;
        }
        const auto cleanUp = qScopeGuard([&] { setImmutable(waiting, false); });

        // From a thread of its own, so that a read that blocked would not keep the test from its end.
        UserDefaults reader(path);
        auto read = std::async(std::launch::async, [&] { return reader.string("planted"); });
        if (read.wait_for(20s) != std::future_status::ready) {
            ::close(::open(QFile::encodeName(waiting), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "The reader was held up";
            continue;
        }
        EXPECT_EQ(read.get(), isApplied ? "p" : "store");

        reader.setString("other", "written");
        reader.flush();
        EXPECT_EQ(DefaultsFile(path).read().value("planted"), isApplied ? "p" : "store");
        EXPECT_EQ(DefaultsFile(path).read().value("other"), "written");
        EXPECT_EQ(QFileInfo::exists(waiting + leftAs.value_or("")), leftAs.has_value());

        // Taken once: a later value stays.
        reader.setString("planted", "later");
        reader.flush();
        EXPECT_EQ(UserDefaults(path).string("planted"), "later");
    }
}

TEST(UserDefaults, RemovesTheDraftsOfWritersThatHaveGoneAtTheStart) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    // No process can have the largest number, no draft of this process is being written while it starts, and the
    // parent of this one is still there.
    const QStringList drafts{"suite.json.2147483647", "suite.json." + QString::number(getpid()),
                             "suite.json." + QString::number(getppid()), "suite.json.old"};
    for (const QString& name : drafts) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const UserDefaults defaults(path);
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), (QStringList{drafts[2], "suite.json.lock", drafts[3]}));
}

// The kernel signals a process whose file outgrows its limit, which puts the kill in the very middle of the write.
void dieWhileWriting(UserDefaults& defaults) {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    defaults.setString("history", QString(100'000, 'x'));
    defaults.flush();
}

TEST(UserDefaultsDeathTest, AProcessKilledWhileWritingLeavesTheEarlierValuesAndNoDraft) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults earlier(path);
    earlier.setString("history", "seen");
    earlier.setBoolean("flag", true);
    earlier.flush();

    EXPECT_EXIT(dieWhileWriting(earlier), testing::KilledBySignal(SIGKILL), "");

    UserDefaults later(path);
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), (QStringList{"suite.json", "suite.json.lock"}));
    EXPECT_EQ(later.string("history"), "seen");
    EXPECT_TRUE(later.boolean("flag"));
    later.setString("history", "seen again");
    later.flush();
    EXPECT_EQ(UserDefaults(path).string("history"), "seen again");
}

} // namespace
} // namespace kestrelon::test
