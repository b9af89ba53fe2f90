/*
 * Prepares the process for the tests and gives each test a fresh start. main() sets the
 * environment, creates the application, freezes the clock and registers a listener. Before a test
 * the listener installs a new recording logger; after it, it settles, judges the logged errors and
 * restores the build settings. The log functions for tests read or change that current logger, so
 * they need a test to have started.
 */
#include "harness/Harness.h"

#include "platform/BuildSettings.h"
#include "platform/UserDefaults.h"
#include "support/Logger.h"

#include <QApplication>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace kestrelon::test {
namespace {

class RecordingLogger : public Logger {
public:
    QStringList messages(std::optional<KestrelonLogLevel> level = {}) {
        const std::lock_guard lock(mutex_);
        QStringList result;
        for (const auto& [lineLevel, message] : lines_)
            if (!level || level == lineLevel)
                result.append(message);
        return result;
    }

    QStringList allowedErrors;
    QStringList expectedErrors;

private:
    // Records the message whatever its level, then hands it to the base class. The lock is
    // released in between, so a message logged during that write would not wait on it.
    void write(KestrelonLogLevel level, const QString& message) override {
        {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(level, message);
        }
        Logger::write(level, message);
    }

    std::mutex mutex_;
    std::vector<std::pair<KestrelonLogLevel, QString>> lines_;
};

std::shared_ptr<RecordingLogger> recorder;

// Only the presence of the variable counts. NewProcess sets it for its children.
bool keepsDefaults() {
    return qEnvironmentVariableIsSet("KESTRELON_TEST_KEEPS_DEFAULTS");
}

// Fragments match anywhere in a message, and one error can meet several expectations. With
// "timeout" expected, "Request timeout" passes both loops, while "Disk full" fails the second.
void checkErrors() {
    const QStringList errors = recorder->messages(KestrelonLogLevel::error);
    for (const QString& fragment : recorder->expectedErrors)
        EXPECT_FALSE(errors.filter(fragment).isEmpty()) << "No error was logged with: " << fragment.toStdString();
    for (const QString& error : errors) {
        const auto isPartOfError = [&](const QString& fragment) { return error.contains(fragment); };
        EXPECT_TRUE(std::ranges::any_of(recorder->allowedErrors, isPartOfError))
            << "Unexpected error: " << error.toStdString();
    }
}

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        recorder = std::make_shared<RecordingLogger>();
        setLogger(recorder);
        if (!keepsDefaults())
            UserDefaults::shared().clear();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        // Queued work can still log errors. They must reach this test's recorder before it is
        // judged, not the next test's, and the work should still see this test's build settings.
        settle();
        checkErrors();
        buildSettings() = settings_;
    }

    // Copied when the listener is made, before a test can change the settings.
    const BuildSettings settings_ = buildSettings();
};

} // namespace

QStringList loggedMessages() {
    return recorder->messages();
}

QStringList loggedMessages(KestrelonLogLevel level) {
    return recorder->messages(level);
}

bool wasLogged(const QString& fragment) {
    return !loggedMessages().filter(fragment).isEmpty();
}

void allowError(const QString& fragment) {
    recorder->allowedErrors.append(fragment);
}

void expectError(const QString& fragment) {
    // Without this, checkErrors() would reject the very error that the test demands.
    allowError(fragment);
    recorder->expectedErrors.append(fragment);
}

} // namespace kestrelon::test

int main(int argc, char** argv) {
    using namespace kestrelon;
    // Takes GoogleTest's flags out of the arguments before QApplication reads them.
    testing::InitGoogleMock(&argc, argv);
    // Writing to a connection that the other end has closed then returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the application, so the directory is removed only after the application is
    // gone.
    const QTemporaryDir home;
    // A child of NewProcess keeps the data directory of its parent, which is how the two share
    // defaults. The runtime directory below is its own in either case.
    if (!test::keepsDefaults())
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // QApplication picks its platform plugin while it is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("KESTRELON_TEST_PLATFORM", "offscreen").toUtf8());
    // Chromium, on which Qt WebEngine is built, refuses to run as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    const QApplication application(argc, argv);
    Clock::freeze();
    // GoogleTest takes ownership. It calls end events in reverse order of registration, so
    // failures found in OnTestEnd() count before the default printer reports the result.
    testing::UnitTest::GetInstance()->listeners().Append(new test::CleanSlate);
    return RUN_ALL_TESTS();
}
