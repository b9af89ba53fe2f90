// Preloaded into a Qt app that knows nothing of the SDK. Once the app's event loop runs, it runs the one check that
// KESTRELON_HOST_CHECK names (a GoogleTest filter) against the app's own windows, and ends the app with its verdict:
// 0 when the check passed or was skipped, 1 otherwise.

#include "harness/Harness.h"
#include "platform/UserDefaults.h"
#include "support/Logger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace kestrelon::test {
namespace {

// Keeps what the SDK logs while a check runs, whatever the level, and logs as usual.
class LogRecorder : public Logger {
public:
    QStringList lines(bool errorsOnly) const {
        const std::lock_guard lock(mutex_);
        return errorsOnly ? errors_ : all_;
    }

private:
    void write(KestrelonLogLevel level, const QString& message) override {
        {
            const std::lock_guard lock(mutex_);
            all_ << message;
            if (level == KestrelonLogLevel::error)
                errors_ << message;
        }
        Logger::write(level, message);
    }

    mutable std::mutex mutex_;
    QStringList all_;
    QStringList errors_;
};

std::shared_ptr<LogRecorder> recorder;

// As for every other test: an error logged fails the check, since none of these checks expects one.
class ErrorCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        recorder = std::make_shared<LogRecorder>();
        setLogger(recorder);
        UserDefaults::shared().clear();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        settle();
        for (const QString& error : recorder->lines(true))
            ADD_FAILURE() << "The SDK logged an error: " << qPrintable(error);
    }
};

// The app's settings and our user defaults go here, and nowhere in the user's home.
QTemporaryDir* home = nullptr;

void runCheck() {
    testing::GTEST_FLAG(filter) = qEnvironmentVariable("KESTRELON_HOST_CHECK").toStdString();
    // A run that asked the app to lay itself out from the right checks nothing if the app did not.
    if (qEnvironmentVariableIsSet("KESTRELON_HOST_REVERSED") && QGuiApplication::layoutDirection() != Qt::RightToLeft) {
        std::cerr << "The app was started with -reverse but runs from left to right\n";
        ::_exit(1);
    }
    const int failed = RUN_ALL_TESTS();
    const int ran = testing::UnitTest::GetInstance()->test_to_run_count();
    if (ran != 1)
        std::cerr << "KESTRELON_HOST_CHECK names " << ran << " checks, not one\n";
    std::cout.flush();
    std::cerr.flush();
    home->remove();
    // The host's own shutdown is no part of the check, and its windows may still be in a state that the check left.
    ::_exit(failed || ran != 1 ? 1 : 0);
}

} // namespace

void inject() {
    if (!qEnvironmentVariableIsSet("KESTRELON_HOST_CHECK"))
        return;
    home = new QTemporaryDir;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home->path().toUtf8());
    std::signal(SIGPIPE, SIG_IGN);
    int argc = 1;
    char name[] = "kestrelon-injection";
    char* argv[] = {name, nullptr};
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ErrorCheck);
    Clock::freeze();
    // Runs once the host shows a window: an app may turn its event loop while it loads, before its main() shows
    // anything. A host that shows nothing in a while gets the check all the same, which then fails for want of one.
    auto* poll = new QTimer(QCoreApplication::instance());
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool shown = std::ranges::any_of(windows, [](const QWidget* widget) {
            return widget->isVisible() && widget->windowType() != Qt::ToolTip &&
                   widget->windowType() != Qt::SplashScreen;
        });
        if (!shown && !waited->hasExpired(10'000))
            return;
        poll->stop();
        delete waited;
        runCheck();
    });
    poll->start(0);
}

QStringList loggedMessages() {
    return recorder->lines(false);
}

bool wasLogged(const QString& fragment) {
    return !loggedMessages().filter(fragment).isEmpty();
}

} // namespace kestrelon::test

namespace {

void injectChecks() {
    kestrelon::test::inject();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(injectChecks)
