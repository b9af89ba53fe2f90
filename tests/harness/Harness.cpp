/*
 * Gives a test control over its events, the frozen clock and child processes. waitUntil() is the
 * base: it alternates between asking a condition and running events. settle() asks it for idle
 * queues, advanceClock() settles before and after each jump of the clock, and NewProcess::passed()
 * asks it for the end of the child, so this process keeps handling its own events meanwhile.
 */
#include "harness/Harness.h"

#include "platform/TaskQueue.h"
#include "platform/UserDefaults.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcess>

#include <thread>

namespace kestrelon::test {

bool waitUntil(const std::function<bool()>& condition) {
    // Measured in real time, because Clock may stand still while this waits.
    const QDeadlineTimer deadline(60s);
    for (int round = 0; !condition(); ++round) {
        if (deadline.hasExpired())
            return false;
        // Conditions on other threads send no event, so this has to look again; it backs off to spare the processor.
        std::this_thread::sleep_for(round < 2 ? 0us : round < 50 ? 50us : 1ms);
        QCoreApplication::processEvents();
        // processEvents() can leave objects passed to deleteLater() alive when no event loop runs,
        // so their deletion is asked for by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void settle() {
    // Qt's own posted events, such as layout requests, can give the queues new work.
    int idleRounds = 0;
    // It takes three idle looks in a row, with events run between them. Idle, idle, busy, idle,
    // idle, idle counts 1, 2, 0, 1, 2, 3 and ends at the sixth.
    EXPECT_TRUE(waitUntil([&] { return (idleRounds = TaskQueue::areAllIdle() ? idleRounds + 1 : 0) > 2; }))
        << "The queues never came to rest";
}

void advanceClock(Seconds duration) {
    const TimePoint end = Clock::deadline(duration);
    settle();
    while (Clock::now() < end) {
        // Asked anew after each settle, since the work just run may have set an earlier deadline.
        // Advancing 10 s with deadlines at 3 s and 12 s jumps 3 s, then 7 s. An overdue deadline
        // gives a step of zero, and the settle that follows lets its work run.
        const TimePoint next = std::clamp(TaskQueue::earliestDeadline().value_or(end), Clock::now(), end);
        Clock::advance(next - Clock::now());
        settle();
    }
}

NewProcess::NewProcess(const QString& testName) : process_(std::make_unique<QProcess>()) {
    // As the end of an earlier launch would.
    UserDefaults::shared().flush();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Makes the child keep the data directory it inherits and not clear the defaults at its start.
    environment.insert("KESTRELON_TEST_KEEPS_DEFAULTS", "1");
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=" + testName});
}

NewProcess::~NewProcess() {
    // A test may end without calling passed(), and the child must not outlive it.
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished();
    }
}

// Call this once: it drains the output, so a second call finds no passed test and returns false.
bool NewProcess::passed() {
    const bool finished = waitUntil([&] { return process_->state() == QProcess::NotRunning; });
    const QByteArray output = process_->readAll();
    // The exit code is not enough, as GoogleTest can also return 0 when the filter matches no
    // test.
    const bool passed = finished && process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0 &&
                        output.contains("[  PASSED  ] 1 test");
    if (!passed)
        std::cerr << output.toStdString();
    return passed;
}

bool passesInNewProcess(const QString& testName) {
    return NewProcess(testName).passed();
}

QJsonValue json(const QString& text) {
    QJsonParseError error;
    // The brackets let a bare scalar parse: true becomes [true], and its element 0 is returned.
    // Empty text parses as an empty array and gives an undefined value.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document[0];
}

} // namespace kestrelon::test
