#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace kestrelon::test {
namespace {

constexpr char exitingChild[] = "KESTRELON_TEST_LOGS_WHILE_EXITING";

// A thread of the SDK may still log while the host's process exits and Qt destroys its globals, among them what it
// formats lines with: such a line goes to the standard error, and the exit is clean. The test runs itself again as
// that process, which logs from a thread without pause and exits under it.
TEST(SystemLog, ALineWrittenWhileTheProcessExitsGoesOutAndTheExitIsClean) {
    if (qEnvironmentVariableIsSet(exitingChild)) {
        writeSystemLog(QtWarningMsg, "before the exit");
        static std::atomic<bool> isLogging = false;
        std::thread([] {
            for (;;) {
                writeSystemLog(QtWarningMsg, "while the process exits");
                isLogging = true;
            }
        }).detach();
        while (!isLogging)
            std::this_thread::yield();
        std::exit(0);
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(exitingChild, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SystemLog.ALineWrittenWhileTheProcessExitsGoesOutAndTheExitIsClean"});
    ASSERT_TRUE(child.waitForFinished(60'000));
    const QByteArray output = child.readAllStandardError();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << output.right(3000).toStdString();
    EXPECT_TRUE(output.contains("while the process exits"));
}

} // namespace
} // namespace kestrelon::test
