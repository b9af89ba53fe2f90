#include "platform/SystemLog.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <shared_mutex>

namespace kestrelon {
namespace {

// Once the process exits, Qt destroys what it formats lines with among its other globals, while the SDK's threads may
// still be logging: a line is then written straight to the standard error instead. The exit's handler is registered
// once Qt has written a line, and so runs before Qt's globals go, and it waits for a line that is being written.
struct ExitWatch {
    std::shared_mutex mutex;
    bool isExiting = false;
};

ExitWatch& exitWatch() {
    static auto& watch = *new ExitWatch;
    return watch;
}

void noteExit() {
    ExitWatch& watch = exitWatch();
    const std::unique_lock lock(watch.mutex);
    watch.isExiting = true;
}

} // namespace

void writeSystemLog(QtMsgType type, const QString& line) {
    static const auto& category = *new QLoggingCategory("KestrelonEngagement.Logging");
    if (!category.isEnabled(type))
        return;
    ExitWatch& watch = exitWatch();
    {
        const std::shared_lock lock(watch.mutex);
        if (!watch.isExiting) {
            qt_message_output(type, QMessageLogContext(nullptr, 0, nullptr, category.categoryName()), line);
            [[maybe_unused]] static const bool isWatched = std::atexit(noteExit) == 0;
            return;
        }
    }
    std::fprintf(stderr, "%s: %s\n", category.categoryName(), qUtf8Printable(line));
}

void printLine(const QString& line) {
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

void runLoggingExceptions(const std::function<void()>& work) noexcept {
    try {
        if (work)
            work();
    } catch (const std::exception& exception) {
        writeSystemLog(QtCriticalMsg, "Error: Unexpected exception: " + QString::fromUtf8(exception.what()));
    } catch (...) {
        writeSystemLog(QtCriticalMsg, "Error: Unexpected exception");
    }
}

} // namespace kestrelon
