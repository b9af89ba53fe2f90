#include "engine/ContextManager.h"
#include "harness/Harness.h"
#include "harness/ScopedBundle.h"
#include "harness/StoredKeys.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrelon::test {
namespace {

constexpr int rounds = 20;
constexpr int valuesPerRound = 50;

qint64 steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A process of the app that was stopped while it wrote the store: it holds the lock until it goes on or is killed.
class StoppedPeer {
public:
    explicit StoppedPeer(const QString& storePath) {
        // A shell that takes the lock on a descriptor of its own, which keeps it after flock has gone, and stops. It
        // is spawned rather than forked from this process, whose threads a forked child would share the state of.
        const QByteArray lockPath = QFile::encodeName(storePath + ".lock");
        const char* arguments[] = {"sh", "-c", R"(exec 9>>"$0" && flock -x 9 && kill -STOP $$)", lockPath.constData(),
                                   nullptr};
        // Nor does it keep the test's output open, should the test die before it.
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDWR, 0);
        const int error = ::posix_spawnp(&process_, "sh", &actions, nullptr, const_cast<char**>(arguments), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            process_ = -1;
            return;
        }
        int status = 0;
        isStopped_ = ::waitpid(process_, &status, WUNTRACED) == process_ && WIFSTOPPED(status) && isLocked(lockPath);
    }
    ~StoppedPeer() { end(SIGKILL); }
    StoppedPeer(const StoppedPeer&) = delete;
    StoppedPeer& operator=(const StoppedPeer&) = delete;

    bool isStopped() const { return isStopped_; }

    // Killed, or let go on, after which it quits.
    void end(int signal) {
        if (process_ <= 0)
            return;
        ::kill(process_, signal);
        if (signal != SIGKILL)
            ::kill(process_, SIGCONT);
        ::waitpid(std::exchange(process_, -1), nullptr, 0);
    }

private:
    static bool isLocked(const QByteArray& lockPath) {
        const int descriptor = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        const bool isHeld = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (descriptor >= 0)
            ::close(descriptor);
        return isHeld;
    }

    pid_t process_ = -1;
    bool isStopped_ = false;
};

// Each round another process stores while the peer holds the lock, and quits. Its values are found by the next
// process, before and after the peer goes, and whichever way it goes.
TEST(StoppedPeer, NoValueStoredWhileItHoldsTheLockIsLost) {
    const QString path = UserDefaults::shared().path();
    QDir().mkpath(QFileInfo(path).path());
    const QString markPath = path + ".mark";
    qputenv("KESTRELON_TEST_MARK", QFile::encodeName(markPath));
    int lost = 0;
    int unseen = 0;
    QList<double> exitSeconds;
    // The store's thread starts before the first child is spawned: when it started only after, ThreadSanitizer missed
    // this process's locks around the store's timers.
    UserDefaults::shared().setString("round", "none");
    for (int round = 0; round < rounds; ++round) {
        qputenv("KESTRELON_TEST_ROUND", QByteArray::number(round));
        StoppedPeer peer(path);
        ASSERT_TRUE(peer.isStopped());
        NewProcess writer("StoppedPeer.DISABLED_StoresAndQuits");
        ASSERT_TRUE(writer.passed());
        const qint64 exited = steadyNanoseconds();
        QFile mark(markPath);
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
        exitSeconds.append(double(exited - mark.readAll().toLongLong()) / 1e9);

        const auto countLost = [&] {
            UserDefaults reader(path);
            int missing = 0;
            for (int value = 0; value < valuesPerRound; ++value)
                missing += reader.string(QString("round %1 value %2").arg(round).arg(value)) != QString::number(value);
            return missing;
        };
        unseen += countLost();
        peer.end(round % 2 ? SIGKILL : SIGTERM);
        // The next writer takes them into the store itself.
        UserDefaults::shared().setString("round", QString::number(round));
        UserDefaults::shared().flush();
        lost += countLost();
    }
    std::ranges::sort(exitSeconds);
    std::cout << "Of " << rounds * valuesPerRound << " values stored in " << rounds << " rounds, " << unseen
              << " unseen while the peer held the lock, " << lost << " lost; the writer quit in " << exitSeconds.front()
              << " to " << exitSeconds.back() << " s after its last value\n";
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(lost, 0);
    // The writer waits for the kept lock once, for its patience, and sets its last values aside; a busy machine may
    // add a few seconds to a process's end, but a writer that waited for the peer would never quit.
    EXPECT_LT(exitSeconds.back(), std::chrono::duration<double>(DefaultsFile::lockPatience + 5s).count());
    EXPECT_EQ(storedKeys(UserDefaults(path)).size(), rounds * valuesPerRound + 1);
}

// As the engine stores, and goes with its host.
TEST(StoppedPeer, DISABLED_StoresAndQuits) {
    const ScopedBundle bundle("globalThis.window = globalThis; window.engagement = { init() {} };");
    ContextManager engine;
    engine.start({{"api-key"}}, {});
    const QString round = qEnvironmentVariable("KESTRELON_TEST_ROUND");
    EXPECT_EQ(
        engine.evaluateToString(QString("for (let i = 0; i < %1; ++i) localStorage.setItem('round %2 value ' + i, "
                                        "String(i))")
                                    .arg(valuesPerRound)
                                    .arg(round)),
        "undefined");
    QFile mark(qEnvironmentVariable("KESTRELON_TEST_MARK"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mark.write(QByteArray::number(steadyNanoseconds()));
}

} // namespace
} // namespace kestrelon::test
